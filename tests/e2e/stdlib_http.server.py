"""The local servers of the HTTP end-to-end program: plain HTTP and HTTPS with a
self-signed certificate (which a client that checks certificates must refuse), both on
127.0.0.1 on free ports. The first output line holds both ports; the servers answer a few
fixed paths until they are stopped."""
import http.server
import ssl
import subprocess
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body, content_type="text/plain; charset=utf-8", extra=None):
        data = body if isinstance(body, bytes) else body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in (extra or {}).items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path == "/hello":
            self.answer(200, "hello from the test server")
        elif self.path == "/utf8":
            self.answer(200, "grüß dich ✓")
        elif self.path.startswith("/query?"):
            self.answer(200, self.path[len("/query?"):])
        elif self.path == "/headers":
            self.answer(200, self.headers.get("X-Kelvo", "(none)"))
        elif self.path == "/redirect":
            self.answer(302, "", extra={"Location": "/hello"})
        elif self.path == "/big":
            self.answer(200, b"0123456789" * 100000)
        elif self.path == "/file":
            self.answer(200, b"downloaded \x00 bytes", "application/octet-stream")
        else:
            self.answer(404, "no such page")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8")
        self.answer(201, self.headers.get("Content-Type", "") + " " + body)

    def do_DELETE(self):
        self.answer(200, "deleted " + self.path)

    def log_message(self, *args):
        pass


subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem",
                "-out", "cert.pem", "-days", "1", "-subj", "/CN=127.0.0.1"],
               check=True, capture_output=True)
secure = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain("cert.pem", "key.pem")
secure.socket = context.wrap_socket(secure.socket, server_side=True)
threading.Thread(target=secure.serve_forever, daemon=True).start()

server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], secure.server_address[1], flush=True)
sys.stdout.close()
server.serve_forever()
