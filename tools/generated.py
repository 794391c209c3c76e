"""Writes a generator's files, or with --check only tells whether the committed ones are stale.

Every tools/make_*.py ends the same way: compare each file it makes with what is on disk, write
the ones that differ, or in --check mode list them and exit 1.
"""
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def sync(files, script, check=None):
    """files: {Path: text}. script: the generator's name for the message. check: None reads
    --check from the command line. Returns the paths written."""
    if check is None:
        check = "--check" in sys.argv[1:]
    stale, written = [], []
    for path, text in files.items():
        path = Path(path)
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        shown = path.relative_to(ROOT) if path.is_relative_to(ROOT) else path
        if check:
            stale.append(str(shown))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        written.append(path)
        print(f"wrote {shown}")
    if stale:
        print("out of date: " + ", ".join(stale) + f" (run tools/{script})")
        sys.exit(1)
    return written
