#!/usr/bin/python3
"""A small SMTP server on 127.0.0.1 for the mail tests and the demo.

Every mail it takes is kept in --dir as NNNN.eml (the message as received)
and NNNN.json (envelope, authentication method, whether TLS was on), and a
line "MAIL n from=... to=... subject=..." is printed. The first line printed
is "PORT n" once the server answers.

  --dir DIR          where the mails go (made when missing)
  --port N           the port (a free one when 0 or missing)
  --tls              offer STARTTLS with a certificate made here by openssl
                     for 127.0.0.1 and localhost ("CERT path" is printed
                     before PORT); AUTH is then offered only after STARTTLS
  --auth USER:PASS   require AUTH (LOGIN, PLAIN and CRAM-MD5 are offered)
  --refuse ADDR      answer 550 to RCPT TO of that address (repeatable)
  --fail-first N     answer 451 to the first N messages (kept nowhere)
  --stall STEP       never answer at that step: greeting, ehlo, mail, rcpt,
                     data (after the message's end) or quit; "STALL step" is
                     printed when the stall begins
  --close-in-data    close the connection right after the 354 of DATA
Every AUTH command that reaches the server prints a line "AUTH mechanism".
"""

import argparse
import asyncio
import email.header
import hashlib
import hmac
import json
import os
import secrets
import signal
import socket
import ssl
import subprocess
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword, syntax

STALL_SECONDS = 3600


async def stall(step):
    print("STALL %s" % step, flush=True)
    await asyncio.sleep(STALL_SECONDS)


class TestSMTP(SMTP):
    stall = ""
    close_in_data = False

    async def _handle_client(self):
        if self.stall == "greeting":
            await stall("greeting")
        return await super()._handle_client()

    @syntax("EHLO hostname")
    async def smtp_EHLO(self, hostname):
        if self.stall == "ehlo":
            await stall("ehlo")
        return await super().smtp_EHLO(hostname)

    @syntax("AUTH <mechanism>")
    async def smtp_AUTH(self, arg):
        print("AUTH %s" % (arg or "").split(" ")[0].upper(), flush=True)
        return await super().smtp_AUTH(arg)

    @syntax("DATA")
    async def smtp_DATA(self, arg):
        if self.close_in_data and self.envelope.rcpt_tos:
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            self.transport.close()
            return
        return await super().smtp_DATA(arg)


class TestController(Controller):
    def factory(self):
        return TestSMTP(self.handler, **self.SMTP_kwargs)


def make_cert(folder):
    cert = os.path.join(folder, "server-cert.pem")
    key = os.path.join(folder, "server-key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
         "-days", "2", "-subj", "/CN=localhost",
         "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def decoded(value):
    if value is None:
        return ""
    out = []
    for part, charset in email.header.decode_header(value):
        out.append(part.decode(charset or "ascii", "replace") if isinstance(part, bytes) else part)
    return "".join(out)


class Handler:
    def __init__(self, folder, refused, user, password, fail_first=0, stall=""):
        self.stall = stall
        self.fail_left = fail_first
        self.folder = folder
        self.refused = {a.lower() for a in refused}
        self.user = user
        self.password = password
        self.count = 0
        self.lock = threading.Lock()

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.stall == "mail":
            await stall("mail")
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_QUIT(self, server, session, envelope):
        if self.stall == "quit":
            await stall("quit")
        return "221 Bye"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.stall == "rcpt":
            await stall("rcpt")
        if address.lower() in self.refused:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.stall == "data":
            await stall("data")
        with self.lock:
            if self.fail_left > 0:
                self.fail_left -= 1
                return "451 4.3.0 Temporary failure, try again"
            self.count += 1
            n = self.count
        base = os.path.join(self.folder, "%04d" % n)
        with open(base + ".eml.part", "wb") as f:
            f.write(envelope.original_content)
        meta = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "auth": getattr(session, "kv_mechanism", ""),
            "tls": session.ssl is not None,
        }
        with open(base + ".json", "w") as f:
            json.dump(meta, f)
        os.rename(base + ".eml.part", base + ".eml")
        msg = email.message_from_bytes(envelope.original_content)
        print("MAIL %d from=%s to=%s subject=%s" % (n, envelope.mail_from, ",".join(envelope.rcpt_tos),
                                                    decoded(msg.get("Subject"))), flush=True)
        return "250 Message accepted for delivery"

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == self.user
              and auth_data.password.decode() == self.password)
        if ok:
            session.kv_mechanism = mechanism
        return AuthResult(success=ok, handled=False)

    async def auth_CRAM__MD5(self, server, args):
        challenge = ("<%s@kelvara-test>" % secrets.token_hex(8)).encode()
        response = await server.challenge_auth(challenge)
        if not isinstance(response, bytes):
            return AuthResult(success=False)
        user, _, digest = response.decode("utf-8", "replace").rpartition(" ")
        expected = hmac.new(self.password.encode(), challenge, hashlib.md5).hexdigest()
        ok = user == self.user and hmac.compare_digest(digest, expected)
        if ok:
            server.session.kv_mechanism = "CRAM-MD5"
        return AuthResult(success=ok, handled=False)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--tls", action="store_true")
    p.add_argument("--auth", default="")
    p.add_argument("--refuse", action="append", default=[])
    p.add_argument("--fail-first", type=int, default=0)
    p.add_argument("--stall", default="", choices=["", "greeting", "ehlo", "mail", "rcpt", "data", "quit"])
    p.add_argument("--close-in-data", action="store_true")
    a = p.parse_args()
    TestSMTP.stall = a.stall
    TestSMTP.close_in_data = a.close_in_data
    os.makedirs(a.dir, exist_ok=True)
    user, _, password = a.auth.partition(":")
    handler = Handler(a.dir, a.refuse, user, password, a.fail_first, a.stall)
    kwargs = {"decode_data": False}
    if a.tls:
        cert, key = make_cert(a.dir)
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(cert, key)
        kwargs["tls_context"] = ctx
        kwargs["require_starttls"] = False
        kwargs["auth_require_tls"] = True
        print("CERT %s" % cert, flush=True)
    else:
        kwargs["auth_require_tls"] = False
    if a.auth:
        kwargs["auth_required"] = True
        kwargs["authenticator"] = handler.authenticate
    port = a.port or free_port()
    controller = TestController(handler, hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print("PORT %d" % port, flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    try:
        while not stop.wait(0.5):
            if os.getppid() == 1:   # the starter is gone
                break
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
