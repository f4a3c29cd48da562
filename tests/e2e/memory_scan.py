#!/usr/bin/env python3
"""Looks for secrets in the memory of a running process, as another program would: reads every
readable mapping of /proc/PID/mem and prints each secret found, in UTF-8 or in UTF-16 (the
toolkit's strings). No core file is made; the process may be non-dumpable, which root with
ptrace rights reads anyway.
Usage: memory_scan.py PID SECRETS_FILE (one secret per line). Exits 0 when none is found, 1 when
some are, 77 when the memory cannot be read."""
import sys


def main():
    pid = int(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as secrets_file:
        secrets = [line.rstrip("\n") for line in secrets_file if line.strip()]
    patterns = {}
    for secret in secrets:
        patterns[secret.encode("utf-8")] = secret
        patterns[secret.encode("utf-16-le")] = secret
    scanned = 0
    found = set()
    try:
        maps = open(f"/proc/{pid}/maps", encoding="ascii")
        mem = open(f"/proc/{pid}/mem", "rb", buffering=0)
    except OSError as error:
        print(f"memory_scan: cannot read the process's memory: {error}", file=sys.stderr)
        return 77
    with maps, mem:
        for line in maps:
            fields = line.split()
            start, end = (int(value, 16) for value in fields[0].split("-"))
            if not fields[1].startswith("r") or (len(fields) > 5 and fields[5] == "[vvar]"):
                continue
            try:
                mem.seek(start)
                block = mem.read(end - start)
            except (OSError, ValueError, OverflowError):
                continue
            scanned += len(block)
            for pattern, secret in patterns.items():
                if pattern in block:
                    found.add(secret)
    if scanned == 0:
        print("memory_scan: no memory could be read", file=sys.stderr)
        return 77
    print(f"memory_scan: {scanned} bytes scanned, {len(found)} of {len(secrets)} secrets found")
    for secret in sorted(found):
        print(f"found: {secret}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
