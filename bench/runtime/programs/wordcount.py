"""Word count over a text of 50,000 words drawn from a vocabulary of 250 by the
Park-Miller generator (seed 42): each word is counted through a dictionary lookup."""
seed = 42
words = []
for _ in range(50000):
    seed = seed * 48271 % 2147483647
    words.append("w" + str(seed % 250))
freq = {}
for w in words:
    if w in freq:
        freq[w] += 1
    else:
        freq[w] = 1
most = most_count = 0
for c in freq.values():
    if c > most:
        most = c
        most_count = 0
    if c == most:
        most_count += 1
print(len(freq), most, most_count, freq["w0"], freq["w249"])
