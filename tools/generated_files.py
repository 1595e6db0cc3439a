"""What the generators under tools/ share: checking the files they would
write against the committed ones, byte for byte."""
import os


def stale_files(files, root):
    """The paths (relative to root) among files ({path: bytes}) whose file is
    missing or holds other bytes."""
    stale = []
    for path, data in files.items():
        try:
            with open(path, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            stale.append(os.path.relpath(path, root))
    return stale
