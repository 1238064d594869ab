#!/usr/bin/python3
"""The bundled templates drawn as a person sees them, held against reference pictures: the
example album and a project that strains the templates (a 60-character title, 30 tracks of long
titles) imported into each bundled template, every page drawn as a PNG by `nel render` and
compared with its picture in tests/render/reference/ pixel by pixel. Fonts and their hinting
differ a little between machines, so a picture matches while few of its pixels differ much:
at most MOST_CHANGED of them by more than CHANGED in a colour channel. A mismatch leaves the
picture drawn and a picture of the differences (red where they differ) in BUILD_DIR/reference/
and names them.

    reference.py BUILD_DIR SOURCE_DIR [--update]   (exit 77, skipped, without python3-fitz)

--update draws the reference pictures anew; look at each before committing it.
"""
import os
import subprocess
import sys
import tempfile

try:
    import fitz
except ImportError:
    print("skipped: PyMuPDF is missing (apt-get install python3-fitz; run with /usr/bin/python3)")
    sys.exit(77)

BUILD, SOURCE = sys.argv[1], sys.argv[2]
UPDATE = sys.argv[3:] == ["--update"]
REFERENCES = os.path.join(SOURCE, "tests", "render", "reference")
OUTPUT = os.path.join(BUILD, "reference")
DPI = 30
CHANGED = 64  # of 255, in any channel
MOST_CHANGED = 0.004  # of the pixels
TEMPLATES = {"cd": "CD Jewelbox Cover+Inlay+Label (A4)", "dvd": "DVD Case Cover+Booklet+Label (A4)"}


def strained_project(folder):
    """A project with a 60-character title and 30 tracks whose titles are long, the example's
    cover beside it."""
    lines = ['TITLE "The Extraordinarily Long Title Of An Album Nobody Can Forget"',
             'NAME "STRAINED"', "COVERBMP cover.jpg"]
    for n in range(30):
        lines.append('INDEX AT %02d:%02d:00 "Track %d, Whose Title Goes On Past Its Column"'
                     % (n * 4 // 60, n * 4 % 60, n + 1))
    path = os.path.join(folder, "strained.toc")
    with open(path, "w", encoding="utf-8", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")
    with open(os.path.join(SOURCE, "examples", "album", "cover.jpg"), "rb") as cover:
        with open(os.path.join(folder, "cover.jpg"), "wb") as copy:
            copy.write(cover.read())
    return path


def run(arguments):
    done = subprocess.run(arguments, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit("%s failed: %s" % (" ".join(arguments), done.stderr))


def pages(nel):
    """The number of pages the document has, from its PDF."""
    pdf = nel[:-4] + ".pdf"
    run([os.path.join(BUILD, "nel"), "render", nel, "-o", pdf])
    return len(fitz.open(pdf))


def difference(drawn, reference):
    """The share of pixels that differ by more than CHANGED, and a picture of them; None when
    the sizes differ."""
    if (drawn.width, drawn.height, drawn.n) != (reference.width, reference.height, reference.n):
        return None, None
    a, b = drawn.samples, reference.samples
    n = drawn.n
    marked = bytearray(a)
    changed = 0
    for i in range(0, len(a), n):
        if any(abs(a[i + c] - b[i + c]) > CHANGED for c in range(min(n, 3))):
            changed += 1
            marked[i:i + 3] = b"\xff\x00\x00"
    picture = fitz.Pixmap(drawn.colorspace, drawn.width, drawn.height, bytes(marked), drawn.alpha)
    return changed / (drawn.width * drawn.height), picture


def main():
    folder = tempfile.mkdtemp(prefix="reference-")
    os.makedirs(OUTPUT, exist_ok=True)
    projects = {"album": os.path.join(SOURCE, "examples", "album", "album.toc"),
                "strained": strained_project(folder)}
    failed = []
    compared = 0
    for template, template_name in TEMPLATES.items():
        for name, toc in projects.items():
            nel = os.path.join(folder, "%s-%s.nel" % (template, name))
            run([os.path.join(BUILD, "sleevio-import"), "-q", toc, "-t", template_name, "-o", nel])
            for page in range(1, pages(nel) + 1):
                picture = "%s-%s-%d.png" % (template, name, page)
                drawn_path = os.path.join(OUTPUT, picture)
                run([os.path.join(BUILD, "nel"), "render", nel, "-o", drawn_path, "--page",
                     str(page), "--dpi", str(DPI)])
                reference_path = os.path.join(REFERENCES, picture)
                if UPDATE:
                    fitz.Pixmap(drawn_path).save(reference_path)
                    print("drawn anew: %s" % reference_path)
                    continue
                if not os.path.exists(reference_path):
                    failed.append("%s has no reference picture (--update draws it)" % picture)
                    continue
                compared += 1
                marked_path = os.path.join(OUTPUT, picture[:-4] + "-differences.png")
                if os.path.exists(marked_path):
                    os.remove(marked_path)
                share, marked = difference(fitz.Pixmap(drawn_path), fitz.Pixmap(reference_path))
                if share is None:
                    failed.append("%s is not of its reference picture's size" % drawn_path)
                elif share > MOST_CHANGED:
                    marked.save(marked_path)
                    failed.append("%s differs from %s in %.2f%% of its pixels (the differences "
                                  "in red: %s)" % (drawn_path, reference_path, 100 * share,
                                                   marked_path))
    for fault in failed:
        print(fault)
    if not UPDATE:
        print("%d pictures compared, %d differ" % (compared, len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
