// Streams a value as its toString text: 2.5 prints as 2.500000.
inline std::ostream& operator<<(std::ostream& os, const Value& v) { return os << v.toString(); }

