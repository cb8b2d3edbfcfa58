#!/usr/bin/env python3
"""Writes the small PDF fixtures of the LeafFile tests (standard library only).

text.pdf    two pages of text, one with a non-ASCII letter
image.pdf   one page that only paints an image
locked.pdf  a text page behind a user password ("user"; owner "owner"),
            40-bit RC4 standard security
"""
import hashlib
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PAD = bytes.fromhex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A")


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def padded(pw):
    return (pw + PAD)[:32]


class Security:
    def __init__(self, user, owner, doc_id, perms=-44):
        self.o = rc4(hashlib.md5(padded(owner)).digest()[:5], padded(user))
        self.p = perms
        self.key = hashlib.md5(padded(user) + self.o + perms.to_bytes(4, "little", signed=True)
                               + doc_id).digest()[:5]
        self.u = rc4(self.key, PAD)

    def seal(self, num, data):
        k = hashlib.md5(self.key + num.to_bytes(3, "little") + (0).to_bytes(2, "little")).digest()[:10]
        return rc4(k, data)

    def dictionary(self):
        return ("<< /Filter /Standard /V 1 /R 2 /Length 40 /O <%s> /U <%s> /P %d >>"
                % (self.o.hex(), self.u.hex(), self.p)).encode()


def write_pdf(name, objects, security=None, doc_id=b"quickleaf-fixtur"):
    """objects: list of (dict bytes, stream bytes or None); object 1 is the catalog."""
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    all_objects = list(objects)
    if security:
        all_objects.append((security.dictionary(), None))
    for num, (head, stream) in enumerate(all_objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % num
        if stream is None:
            out += head + b"\nendobj\n"
        else:
            if security and num != len(all_objects):
                stream = security.seal(num, stream)
            out += head.rstrip(b">").rstrip() + b" /Length %d >>\nstream\n" % len(stream)
            out += stream + b"\nendstream\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(all_objects) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    trailer = b"<< /Size %d /Root 1 0 R /ID [<%s> <%s>]" % (len(all_objects) + 1, doc_id.hex().encode(),
                                                            doc_id.hex().encode())
    if security:
        trailer += b" /Encrypt %d 0 R" % len(all_objects)
    out += b"trailer\n" + trailer + b" >>\nstartxref\n%d\n%%%%EOF\n" % xref
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out)


FONT = (b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>", None)


def text_page(parent, contents, font):
    return (b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 200 100] /Contents %d 0 R "
            b"/Resources << /Font << /F1 %d 0 R >> >> >>" % (parent, contents, font), None)


def show(text):
    return b"BT /F1 12 Tf 10 50 Td (" + text + b") Tj ET"


# text.pdf: 1 catalog, 2 pages, 3-4 page 1, 5-6 page 2, 7 font
write_pdf("text.pdf", [
    (b"<< /Type /Catalog /Pages 2 0 R >>", None),
    (b"<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>", None),
    text_page(2, 4, 7),
    (b"<< >>", show(b"Hello caf\xe9 world")),
    text_page(2, 6, 7),
    (b"<< >>", show(b"Second page")),
    FONT,
])

# image.pdf: a 2x2 grey image painted over the page, no text
write_pdf("image.pdf", [
    (b"<< /Type /Catalog /Pages 2 0 R >>", None),
    (b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", None),
    (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
     b"/Resources << /XObject << /Im1 5 0 R >> >> >>", None),
    (b"<< >>", b"q 200 0 0 100 0 0 cm /Im1 Do Q"),
    (b"<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
     b"/BitsPerComponent 8 /Filter /FlateDecode >>", zlib.compress(bytes([0, 255, 255, 0]))),
])

# locked.pdf: 1 catalog, 2 pages, 3 page, 4 contents, 5 font, 6 encryption
write_pdf("locked.pdf", [
    (b"<< /Type /Catalog /Pages 2 0 R >>", None),
    (b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", None),
    text_page(2, 4, 5),
    (b"<< >>", show(b"Secret text")),
    FONT,
], security=Security(b"user", b"owner", b"quickleaf-fixtur"))
