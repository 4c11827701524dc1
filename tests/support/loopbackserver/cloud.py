"""The fake cloud API of the loopback server: accounts, archive uploads,
backup references, versions, files, and the shared-configuration centre.

It answers the paths the program sends to, with the reply envelope
``{"code": c, "msg": m, "data": {...}}``. Result codes 0 (success), 10003
(wrong password), 10011 (login expired: the token is missing or unknown) and
20004 (a verification code was sent already and is still valid) are the ones
the program reacts to; every other code here is this fake's own choice.

Tokens: a successful login answers a new token in the raw "Authorization"
response header; the paths that the program sends a token to check it
(updatePassword, the backup paths, the share; the upload checks the one in
its form part). Uploaded and seeded files are served under ``/files/``.

Seeding (``POST /_control/seed``), every key optional::

    {"accounts": [{"email", "password", "nickname"}],
     "items": [{TransferModel fields, "shareType": "config"|"macro"|"oled"}],
     "versions": {"k420-software": {"version", "downloadUrl", "versionDate"}},
     "files": {"/files/pic/drawImage.BMP": "<base64>"}}

``GET /_control/state`` returns accounts (with their token), captchas,
backups, items and files (size and md5 of each).
"""

import base64
import hashlib
import json
import threading
import urllib.parse

PREFIX_FILES = "/files/"


def envelope(code, msg, data=None, **top):
    value = {"code": code, "msg": msg}
    if data is not None:
        value["data"] = data
    value.update(top)
    return value


def multipart_parts(content_type, body, with_content=False):
    """The parts of a multipart/form-data body: headers, name, filename, size
    and md5 of each (and the bytes, when asked); an empty list for any other
    body."""
    if not content_type.startswith("multipart/"):
        return []
    boundary = None
    for param in content_type.split(";")[1:]:
        key, _, value = param.strip().partition("=")
        if key.lower() == "boundary":
            boundary = value.strip('"')
    if not boundary:
        return []
    parts = []
    for chunk in body.split(b"--" + boundary.encode("latin-1"))[1:]:
        if chunk.startswith(b"--"):
            break
        chunk = chunk[2:] if chunk.startswith(b"\r\n") else chunk
        head, _, content = chunk.partition(b"\r\n\r\n")
        if content.endswith(b"\r\n"):
            content = content[:-2]
        headers = {}
        for line in head.decode("utf-8", errors="replace").split("\r\n"):
            name, _, value = line.partition(":")
            if name:
                headers[name.strip()] = value.strip()
        disposition = next((v for k, v in headers.items() if k.lower() == "content-disposition"), "")
        params = {}
        for param in disposition.split(";")[1:]:
            key, _, value = param.strip().partition("=")
            params[key.lower()] = value.strip('"')
        part = {"headers": headers, "name": params.get("name", ""),
                "filename": params.get("filename", ""), "size": len(content),
                "md5": hashlib.md5(content).hexdigest()}
        if with_content:
            part["content"] = content
        parts.append(part)
    return parts


class CloudState:
    """Everything the fake cloud knows, shared by the handler threads."""

    def __init__(self):
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        with self.lock:
            self.accounts = {}   # email -> {"password", "nickname"}
            self.tokens = {}     # token -> email
            self.captchas = {}   # email -> code
            self.backups = {}    # email -> {"macro": path, "config:<type>": path}
            self.items = []
            self.versions = {}
            self.files = {}      # "/files/..." -> bytes
            self.counter = 0

    def next_number(self):
        self.counter += 1
        return self.counter

    def seed(self, value):
        with self.lock:
            for account in value.get("accounts", []):
                self.accounts[account["email"]] = {"password": account["password"],
                                                   "nickname": account.get("nickname", "")}
            for item in value.get("items", []):
                record = dict(item)
                record.setdefault("id", 1000 + self.next_number())
                record.setdefault("downloadCount", 0)
                self.items.append(record)
            self.versions.update(value.get("versions", {}))
            for path, data in value.get("files", {}).items():
                self.files[path] = base64.b64decode(data)

    def snapshot(self):
        with self.lock:
            return {
                "accounts": [dict(email=e, token=self.token_of(e), **a) for e, a in self.accounts.items()],
                "captchas": dict(self.captchas),
                "backups": {e: dict(b) for e, b in self.backups.items()},
                "items": [dict(i) for i in self.items],
                "files": {p: {"size": len(d), "md5": hashlib.md5(d).hexdigest()}
                          for p, d in self.files.items()},
            }

    def token_of(self, email):
        return next((t for t, e in self.tokens.items() if e == email), "")


CLOUD = CloudState()


class CloudHandlers:
    """Handler methods of the cloud paths; mixed into the server's handler."""

    CLOUD_ROUTES = {
        "/v1/user/login": "handle_login",
        "/v1/user/register": "handle_register",
        "/v1/user/updatePassword": "handle_update_password",
        "/v1/user/findPassword": "handle_find_password",
        "/v1/user/validatePassword": "handle_validate_password",
        "/v1/user/newPassword": "handle_new_password",
        "/v1/file/upload": "handle_upload",
        "/v1/driver/config2/save": "handle_save_config",
        "/v1/driver/macro/config/save": "handle_save_macro",
        "/v1/driver/macro/config/get": "handle_download_path",
        "/v1/driver/version": "handle_version",
        "/v1/config/share": "handle_share",
        "/v1/config/share/download/count": "handle_download_count",
    }
    CLOUD_PREFIX_ROUTES = {PREFIX_FILES: "handle_files"}

    # --- helpers -----------------------------------------------------------

    def answer(self, value, status=200, headers=None):
        self.send_json(status, value, headers)
        return status

    @staticmethod
    def json_body(body):
        try:
            value = json.loads(body.decode("utf-8"))
        except ValueError:
            return None
        return value if isinstance(value, dict) else None

    @staticmethod
    def account_of(token):
        """The e-mail of a token issued by a login; None for any other."""
        return CLOUD.tokens.get(token)

    def header_token(self):
        return self.headers.get("Authorization", "")

    def expired(self):
        return self.answer(envelope(10011, "login expired"))

    def absolute_file_url(self, path):
        return "http://127.0.0.1:%d%s" % (self.server.server_address[1], path)

    # --- accounts ----------------------------------------------------------

    def handle_login(self, record, body, url):
        request = self.json_body(body) or {}
        email = request.get("email", "")
        with CLOUD.lock:
            account = CLOUD.accounts.get(email)
            if account is None:
                return self.answer(envelope(10001, "no such user"))
            if account["password"] != request.get("password"):
                return self.answer(envelope(10003, "wrong e-mail or password"))
            token = "tok-%d-%s" % (CLOUD.next_number(), hashlib.md5(email.encode()).hexdigest()[:8])
            CLOUD.tokens[token] = email
            nickname = account["nickname"]
        return self.answer(envelope(0, "ok", {"nickname": nickname, "email": email}),
                           headers={"Authorization": token})

    def handle_register(self, record, body, url):
        request = self.json_body(body) or {}
        email = request.get("email", "")
        if not email or not request.get("password"):
            return self.answer(envelope(10005, "register failed"))
        if request.get("password") != request.get("rePassword"):
            return self.answer(envelope(10009, "passwords differ"))
        with CLOUD.lock:
            if email in CLOUD.accounts:
                return self.answer(envelope(10006, "already registered"))
            CLOUD.accounts[email] = {"password": request["password"],
                                     "nickname": request.get("nickname", "")}
        return self.answer(envelope(0, "registered"))

    def handle_update_password(self, record, body, url):
        request = self.json_body(body) or {}
        with CLOUD.lock:
            email = self.account_of(self.header_token())
            if email is None:
                return self.expired()
            account = CLOUD.accounts[email]
            if request.get("email") != email or account["password"] != request.get("password"):
                return self.answer(envelope(10003, "wrong password"))
            account["password"] = request.get("rePassword", "")
        return self.answer(envelope(0, "password changed"))

    def handle_find_password(self, record, body, url):
        email = (self.json_body(body) or {}).get("email", "")
        with CLOUD.lock:
            if email not in CLOUD.accounts:
                return self.answer(envelope(10047, "not registered"))
            if email in CLOUD.captchas:
                return self.answer(envelope(20004, "a code was sent already"))
            CLOUD.captchas[email] = "%04d" % (1000 + CLOUD.next_number())
        return self.answer(envelope(0, "mail sent"))

    def handle_validate_password(self, record, body, url):
        request = self.json_body(body) or {}
        with CLOUD.lock:
            if CLOUD.captchas.get(request.get("email")) != request.get("captcha"):
                return self.answer(envelope(10017, "wrong code"))
        return self.answer(envelope(0, "code accepted"))

    def handle_new_password(self, record, body, url):
        request = self.json_body(body) or {}
        email = request.get("email")
        with CLOUD.lock:
            if email not in CLOUD.accounts or CLOUD.captchas.get(email) != request.get("captcha"):
                return self.answer(envelope(10019, "wrong code"))
            CLOUD.accounts[email]["password"] = request.get("password", "")
            del CLOUD.captchas[email]
        return self.answer(envelope(0, "password set"))

    # --- files and backups -------------------------------------------------

    def handle_upload(self, record, body, url):
        parts = [p for p in multipart_parts(self.headers.get("Content-Type", ""), body, True)
                 if p["name"] == "file"]
        if len(parts) != 1 or not parts[0]["filename"]:
            return self.answer(envelope(7, "expected one file part"))
        part = parts[0]
        token = next((v for k, v in part["headers"].items() if k.lower() == "authorization"), "")
        with CLOUD.lock:
            if self.account_of(token) is None:
                return self.expired()
            path = "%s%d/%s" % (PREFIX_FILES, CLOUD.next_number(), urllib.parse.quote(part["filename"]))
            CLOUD.files[path] = part["content"]
        return self.answer(envelope(0, "uploaded", {"filePath": self.absolute_file_url(path),
                                                     "fileSize": str(part["size"])}))

    def save_backup(self, body, key_of):
        request = self.json_body(body) or {}
        with CLOUD.lock:
            email = self.account_of(self.header_token())
            if email is None:
                return self.expired()
            if not request.get("filePath"):
                return self.answer(envelope(7, "no filePath"))
            CLOUD.backups.setdefault(email, {})[key_of(request)] = request["filePath"]
        return self.answer(envelope(0, "saved"))

    def handle_save_config(self, record, body, url):
        return self.save_backup(body, lambda r: "config:" + r.get("configType", ""))

    def handle_save_macro(self, record, body, url):
        return self.save_backup(body, lambda r: "macro")

    def handle_download_path(self, record, body, url):
        config_type = (self.json_body(body) or {}).get("configType", "")
        with CLOUD.lock:
            email = self.account_of(self.header_token())
            if email is None:
                return self.expired()
            backups = CLOUD.backups.get(email, {})
            if config_type:
                return self.answer(envelope(0, "ok", {"filePath": backups.get("config:" + config_type, "")},
                                            configType=config_type))
            return self.answer(envelope(0, "ok", {"filePath": backups.get("macro", "")}, configType="macro"))

    def handle_version(self, record, body, url):
        version_type = (self.json_body(body) or {}).get("versionType", "")
        with CLOUD.lock:
            version = CLOUD.versions.get(version_type)
        if version is None:
            return self.answer(envelope(30001, "no such version"))
        return self.answer(envelope(0, "ok", dict(version)))

    def handle_files(self, record, body, url):
        with CLOUD.lock:
            data = CLOUD.files.get(url.path)
        if data is None:
            return self.answer({"error": "no such file"}, status=404)
        self.send_bytes(200, data)
        return 200

    # --- shared-configuration centre ---------------------------------------

    def handle_share(self, record, body, url):
        if self.command == "GET":
            return self.list_items(urllib.parse.parse_qs(url.query, keep_blank_values=True))
        request = self.json_body(body)
        with CLOUD.lock:
            email = self.account_of(self.header_token())
            if email is None:
                return self.expired()
            if request is None or request.get("shareType") not in ("config", "macro", "oled"):
                return self.answer(envelope(7, "not a shared item"))
            item = dict(request)
            item["id"] = 1000 + CLOUD.next_number()
            item["downloadCount"] = 0
            item["nickname"] = CLOUD.accounts[email]["nickname"]
            item["createdTime"] = "2024-01-01 00:00:%02d" % (CLOUD.counter % 60)
            CLOUD.items.append(item)
        return self.answer(envelope(0, "shared", {"id": item["id"]}))

    def list_items(self, query):
        def first(key, default=""):
            return query.get(key, [default])[0]
        share_type = first("shareType")
        if share_type not in ("config", "macro", "oled") or first("orderType") not in ("new", "hot"):
            return self.answer(envelope(4, "bad request"))
        try:
            page, size = int(first("pageNum", "1")), int(first("pageSize", "10"))
        except ValueError:
            return self.answer(envelope(4, "bad request"))
        name = first("configName")
        with CLOUD.lock:
            items = [dict(i) for i in CLOUD.items
                     if i.get("shareType") == share_type and name in i.get("configName", "")]
        if first("orderType") == "hot":
            items.sort(key=lambda i: (-i.get("downloadCount", 0), i.get("id", 0)))
        else:
            items.sort(key=lambda i: (i.get("createdTime", ""), i.get("id", 0)), reverse=True)
        start = max(page - 1, 0) * max(size, 0)
        return self.answer(envelope(0, "ok", {"result": items[start:start + max(size, 0)],
                                              "total": len(items)}))

    def handle_download_count(self, record, body, url):
        share_id = urllib.parse.parse_qs(url.query).get("shareId", [""])[0]
        with CLOUD.lock:
            item = next((i for i in CLOUD.items if str(i.get("id")) == share_id), None)
            if item is None:
                return self.answer(envelope(30002, "no such item"))
            item["downloadCount"] = item.get("downloadCount", 0) + 1
        return self.answer(envelope(0, "counted"))
