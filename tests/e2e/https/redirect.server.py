"""Two local servers for the https redirect program, on 127.0.0.1 on free ports (the first
output line holds both): an https server with the certificate of $KELVO_TEST_CERTS (signed by
the test authority that https_redirect.sh makes and trusts) and a plain http server. The https
server answers /echo and redirects to the http server; the http server counts the requests
that reach it."""
import http.server
import os
import ssl
import sys
import threading

ports = []
plain_requests = []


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
        secure = self.server.server_address[1] == ports[0]
        if secure and self.path == "/echo":
            self.answer(200, "secure " + self.headers.get("Authorization", "-"))
        elif secure and self.path == "/to-http":
            self.answer(302, "", {"Location": "http://127.0.0.1:%d/echo" % ports[1]})
        elif secure and self.path == "/to-http-no-scheme-change":
            self.answer(302, "", {"Location": "/echo"})
        elif secure and self.path == "/via-https":
            self.answer(307, "", {"Location": "https://localhost:%d/to-http" % ports[0]})
        elif not secure and self.path == "/echo":
            plain_requests.append(self.path)
            self.answer(200, "plain " + self.headers.get("Authorization", "-"))
        elif not secure and self.path == "/count":
            self.answer(200, str(len(plain_requests)))
        else:
            self.answer(404, "no such page")

    def log_message(self, *args):
        pass


certs = os.environ["KELVO_TEST_CERTS"]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(certs, "server.pem"), os.path.join(certs, "server.key"))
secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
secure.socket = context.wrap_socket(secure.socket, server_side=True)
plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
ports.extend([secure.server_address[1], plain.server_address[1]])
threading.Thread(target=plain.serve_forever, daemon=True).start()
print(ports[0], ports[1], flush=True)
sys.stdout.close()
secure.serve_forever()
