#!/usr/bin/env python3
"""Makes the recovery sheet's worked example again from the sheet's text alone, with Python's
hashlib: the public string then the master password as Latin-1 bytes, their digest, and the
digest mapped onto the listed characters by a running sum.
Usage: follow_sheet.py [--master|--public|--printed] SHEET_TEXT
Prints the password made, or with an option the value the sheet gives."""
import hashlib
import re
import sys

HASHES = {"MD5": "md5", "RIPEMD-160": "ripemd160", "SHA-1": "sha1", "SHA-224": "sha224",
          "SHA-256": "sha256", "SHA-384": "sha384", "SHA-512": "sha512"}


def find(pattern, text):
    match = re.search(pattern, text, re.S)
    if not match:
        sys.exit(f"follow_sheet: the sheet has no match for {pattern!r}")
    return match.group(1).strip()


def codes(text):
    return "".join(chr(int(code, 16)) for code in text.split())


def main():
    option = sys.argv[1] if len(sys.argv) == 3 else ""
    with open(sys.argv[-1], encoding="utf-8") as sheet_file:
        # Each page ends with its number and a form feed.
        pages = re.sub(r"\s*\d+\s*\f", " ", sheet_file.read())
    text = " ".join(pages.split())
    public = find(r"Public string: (\S+)", text)
    master = find(r"Master password, made up for this example: (.+?) Bytes hashed", text)
    printed = codes(find(r"By its codes in hexadecimal: ([0-9A-F ]+)\.", text))
    if option == "--master":
        print(master)
        return
    if option == "--public":
        print(public)
        return
    if option == "--printed":
        print(printed)
        return
    hash_name = find(r"Hash function: (\S+), \d+ bytes", text)
    words = find(r"Character set: ([^.]+)\.", text)
    data = "".join(c if ord(c) <= 0xFF else "?" for c in public + master).encode("latin-1")
    digest = hashlib.new(HASHES[hash_name], data).digest()
    if words.startswith("hexadecimal"):
        result = digest.hex()
        print(result.upper() if "upper case" in words else result)
        return
    after = text[text.index("Character set: "):]
    characters = codes(find(r"By their codes in hexadecimal: ([0-9A-F ]+)\.", after))
    running = 0
    password = []
    for byte in digest:
        running = (running + byte) % len(characters)
        password.append(characters[running])
    print("".join(password))


if __name__ == "__main__":
    main()
