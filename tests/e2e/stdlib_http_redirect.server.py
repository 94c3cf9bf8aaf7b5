"""Two local HTTP servers for the redirect program, on 127.0.0.1 on free ports (the first
output line holds both): each echoes the credential headers it receives at /echo, and
redirects to itself or to the other server."""
import http.server
import sys
import threading

ports = []


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body, extra=None):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        for name, value in (extra or {}).items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        other = ports[1] if self.server.server_address[1] == ports[0] else ports[0]
        if self.path == "/echo" or self.path == "/dir/echo":
            seen = [self.headers.get(name, "-") for name in
                    ("Authorization", "Cookie", "Proxy-Authorization", "X-Kelvo")]
            self.answer(200, "%d %s" % (self.server.server_address[1], " ".join(seen)))
        elif self.path == "/to-self":
            self.answer(302, "", {"Location": "/echo"})
        elif self.path == "/dir/beside":
            self.answer(301, "", {"Location": "echo"})
        elif self.path == "/to-other":
            self.answer(302, "", {"Location": "http://127.0.0.1:%d/echo" % other})
        elif self.path == "/to-other-and-back":
            self.answer(307, "", {"Location": "http://127.0.0.1:%d/to-other" % other})
        elif self.path == "/loop":
            self.answer(302, "", {"Location": "/loop"})
        elif self.path == "/to-ftp":
            self.answer(302, "", {"Location": "ftp://127.0.0.1/file"})
        else:
            self.answer(404, "no such page")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.rfile.read(length)
        if self.path == "/post-to-other":
            other = ports[1] if self.server.server_address[1] == ports[0] else ports[0]
            self.answer(303, "", {"Location": "http://127.0.0.1:%d/echo" % other})
        else:
            self.answer(404, "no such page")

    def log_message(self, *args):
        pass


first = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
second = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
ports.extend([first.server_address[1], second.server_address[1]])
threading.Thread(target=second.serve_forever, daemon=True).start()
print(ports[0], ports[1], flush=True)
sys.stdout.close()
first.serve_forever()
