#!/usr/bin/python3
"""The bundled templates drawn with the examples and with projects made to strain them (a long
title, long track titles, 30 and 99 tracks, Japanese, right-to-left), looked at in the PDF as a
reader would: every text span inside its page and inside the part it stands in, inside the disc
and off its hole on a label, at 4 pt or more, every track drawn in each of the template's track
lists; a part's caption outside every part, beside its own, where it is cut away; every text over
a picture on a plaque that keeps it 4.5:1 (WCAG's contrast ratio) from whatever the picture
holds; and the label as printed: its picture round, the paper showing outside the rim and in the
hole, the cut lines over the picture.
The Japanese album drawn on a machine whose only faces are DejaVu's names what it cannot draw.
The examples' documents also as printed: the crop marks at every part's corners and never over a
part or off the page, on the document's paper and on letter paper (the parts centred), and with
--bleed 3 the pictures at a part's edge drawn 3 mm past it.

    geometry.py BUILD_DIR SOURCE_DIR        (exit 77, skipped, without python3-fitz)
"""
import math
import os
import re
import subprocess
import sys
import tempfile

try:
    import fitz
except ImportError:
    print("skipped: PyMuPDF is missing (apt-get install python3-fitz; run with /usr/bin/python3)")
    sys.exit(77)

BUILD, SOURCE = sys.argv[1], sys.argv[2]
MM = 72 / 25.4
TOLERANCE = 0.6  # points
# How far a glyph reaches above and below its baseline, in sizes: a reader's span box takes the
# embedded font's box, which for a CJK face is far taller than its glyphs.
ASCENT, DESCENT = 0.95, 0.25
# Crop marks: lines of this width, from NEAR to NEAR + LENGTH off a part's corner (past the bleed),
# kept CLEARANCE off every part.
MARK_WIDTH = 0.25
NEAR, LENGTH, CLEARANCE = 3 * MM, 5 * MM, 1 * MM
BLEED = 3 * MM
TEMPLATES = {
    "cd": "CD Jewelbox Cover+Inlay+Label (A4)",
    "dvd": "DVD Case Cover+Booklet+Label (A4)",
}
# The captions the filter writes for the parts' caption placeholders.
CAPTIONS = {"#TXT_CDCOVER": "CD-Cover", "#TXT_CDINLAY": "CD-Inlay", "#TXT_CDLABEL": "CD-Label",
            "#TXT_CDBOOKLET": "CD-Booklet", "#TXT_DVDCOVER": "DVD-Cover",
            "#TXT_DVDINLAY": "DVD-Inlay", "#TXT_DVDLABEL": "DVD-Label",
            "#TXT_DVDBOOKLET": "DVD-Booklet"}
# How far a caption may stand from its part's box.
CAPTION_REACH = 8 * MM
# The least contrast a text over a picture may have, whatever the picture.
LEAST_CONTRAST = 4.5


def parts_of(template):
    """The parts of each page of the template's source: box, picture frames, captions and, for a
    label, its circles."""
    pages = []
    source = os.path.join(SOURCE, "templates", "ENG", template + ".nel.txt")
    for line in open(source, encoding="utf-8"):
        fields = line.split()
        if fields[:1] == ["4000"]:
            pages.append([])
        elif fields[:1] == ["4010"]:
            box = [int(v) / 1000 for v in fields[2:6]]
            pages[-1].append({"box": box, "name": re.findall(r'"(.*)"', line)[0], "circles": [],
                              "frames": [], "captions": []})
        elif fields[:1] == ["4040"] and pages and pages[-1]:
            pages[-1][-1]["frames"].append([int(v) / 1000 for v in fields[2:6]])
        elif fields[:1] == ["4021"] and pages and pages[-1]:
            cx, cy, r = (int(v) / 1000 for v in fields[2:5])
            pages[-1][-1]["circles"].append((cx, cy, r))
        elif fields[:2] == ["2201", "wchars"] and pages and pages[-1]:
            placeholder = re.findall(r'"(.*)"', line)[0]
            if placeholder in CAPTIONS:
                pages[-1][-1]["captions"].append(CAPTIONS[placeholder])
    return pages


def track_lists(template):
    """How many track lists the template's source holds: one for each track number column."""
    source = os.path.join(SOURCE, "templates", "ENG", template + ".nel.txt")
    return sum(line.split() == ["2201", "wchars", '"#1"']
               for line in open(source, encoding="utf-8"))


def project(folder, name, title, tracks, template=None):
    toc = ['TITLE "%s"' % title, 'NAME "%s"' % name[:8].upper(), "COVERBMP cover.jpg"]
    for i, track in enumerate(tracks):
        toc.append('INDEX AT %02d:%02d:00 "%s"' % (i * 3 // 60, i * 3 % 60, track))
    path = os.path.join(folder, name + ".toc")
    with open(path, "w", encoding="utf-8", newline="\r\n") as out:
        out.write("\n".join(toc) + "\n")
    with open(os.path.join(SOURCE, "examples", "album", "cover.jpg"), "rb") as cover:
        with open(os.path.join(folder, "cover.jpg"), "wb") as copy:
            copy.write(cover.read())
    if template:
        with open(os.path.join(folder, name + ".xml"), "w", encoding="utf-8") as xml:
            xml.write('<?TOLVASleevioImportFilter version "1.0" ?>\n<SleevioProject>\n'
                      '  <NelTemplate path="%s/Templates/ENG/%s.nel"/>\n</SleevioProject>\n'
                      % (BUILD, TEMPLATES[template]))
    return path


def render(toc, codepage, out, environment=None):
    environment = dict(environment or os.environ, SLEEVIO_CODEPAGE=codepage)
    run = subprocess.run([os.path.join(BUILD, "sleevio-import"), toc, "-o", out + ".nel"],
                         env=environment, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    run = subprocess.run([os.path.join(BUILD, "nel"), "render", out + ".nel", "-o", out + ".pdf"],
                         env=environment, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    return out + ".pdf", run.stderr


def without_cjk_faces(folder, toc, out):
    """What the warnings say of the Japanese album drawn where fontconfig knows DejaVu's faces
    only, one sentence each."""
    config = os.path.join(folder, "dejavu-only.conf")
    with open(config, "w", encoding="utf-8") as out_file:
        out_file.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                       "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                       "<cachedir>%s</cachedir></fontconfig>\n"
                       % os.path.join(folder, "font-cache"))
    _, messages = render(toc, "65001", out, dict(os.environ, FONTCONFIG_FILE=config))
    # Each text holding Japanese is named once, whatever its lines or blocks.
    said = re.findall(r": warning: (.*?): no installed font has (.*)", messages)
    subjects = sorted(subject for subject, _ in said)
    expected = sorted(["the front cover's title", "the inlay's left spine",
                       "the inlay's track list", "the inlay's right spine",
                       "the disc label's title"])
    found = []
    if subjects != expected:
        found.append("the warnings name %s, not %s" % (subjects, expected))
    for subject, rest in said:
        if "の (U+306E)" not in rest or not rest.endswith("; install a font for them, "
                                                         "e.g. fonts-noto-cjk"):
            found.append("the warning of %s does not name its characters and their fonts: %s"
                         % (subject, rest))
    return found


def span_box(span, direction):
    """The span's box on the page: along its line from its characters' advances, across it
    from its baseline by the glyphs' reach."""
    dx, dy = direction
    nx, ny = dy, -dx  # the glyphs' up
    size = span["size"]
    points = []
    for char in span["chars"]:
        ox, oy = char["origin"]
        x0, y0, x1, y1 = char["bbox"]
        along = [(x - ox) * dx + (y - oy) * dy for x in (x0, x1) for y in (y0, y1)]
        for a in (min(along), max(along)):
            for up in (ASCENT * size, -DESCENT * size):
                points.append((ox + a * dx + up * nx, oy + a * dy + up * ny))
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return [min(xs), min(ys), max(xs), max(ys)]


def inside(box, outer):
    return (box[0] >= outer[0] - TOLERANCE and box[1] >= outer[1] - TOLERANCE and
            box[2] <= outer[2] + TOLERANCE and box[3] <= outer[3] + TOLERANCE)


def meets(box, outer):
    return (box[0] < outer[2] - TOLERANCE and box[2] > outer[0] + TOLERANCE and
            box[1] < outer[3] - TOLERANCE and box[3] > outer[1] + TOLERANCE)


def luminance(rgb):
    """WCAG's relative luminance of an sRGB colour of components from 0 to 1."""
    def linear(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2])


def contrast(a, b):
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def least_contrast(text, plaques):
    """The least contrast of the text colour with what shows behind it through the plaques
    (colour, opacity; the last on top) over any picture: the luminance behind grows with the
    picture's, so the least is at a black or a white picture, or nothing when the text's own
    luminance lies between."""
    behind = []
    for picture in ((0, 0, 0), (1, 1, 1)):
        colour = picture
        for fill, opacity in plaques:
            colour = [opacity * f + (1 - opacity) * c for f, c in zip(fill, colour)]
        behind.append(luminance(colour))
    own = luminance(text)
    if min(behind) <= own <= max(behind):
        return 1.0
    return min(contrast(own, b) for b in behind)


def on_pictures(page, frames):
    """For each picture drawn, its box and what is filled over it: [(box, [(box, colour,
    opacity), ...])]. A reader gives a picture's box uncut: it is cut to the frame it is centred
    in."""
    log = page.get_bboxlog()
    pictures = []
    for n, (kind, rect) in enumerate(log):
        if kind != "fill-image":
            continue
        centre = ((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2)
        frame = [f for f in frames if abs((f[0] + f[2]) / 2 - centre[0]) < 1 and
                 abs((f[1] + f[3]) / 2 - centre[1]) < 1]
        pictures.append((n, frame[0] if frame else rect))
    # A reader joins a fill and the outline drawn after it in one drawing, numbered as the
    # outline: a fill is over a picture when the log has it after the picture.
    drawings = [d for d in page.get_drawings() if d.get("fill") is not None]

    def filled_after(n, drawing):
        return any(kind == "fill-path" and i > n and
                   all(abs(a - b) < TOLERANCE for a, b in zip(rect, drawing["rect"]))
                   for i, (kind, rect) in enumerate(log))
    return [(rect, [(d["rect"], d["fill"], d.get("fill_opacity") or 1.0) for d in drawings
                    if filled_after(n, d)]) for n, rect in pictures]


def faults(pdf, template, tracks):
    """What is wrong with the PDF's texts, one sentence each."""
    found = []
    pages = parts_of(TEMPLATES[template])
    numbers = 0
    least = None
    document = fitz.open(pdf)
    for index, page in enumerate(document):
        parts = pages[index]
        pictures = on_pictures(page, [frame for part in parts for frame in part["frames"]])
        for block in page.get_text("rawdict")["blocks"]:
            for line in block.get("lines", []):
                for span in line["spans"]:
                    text = "".join(char["c"] for char in span["chars"])
                    if not text.strip():
                        continue
                    box = span_box(span, line["dir"])
                    where = "page %d, %r at %s" % (index + 1, text, [round(v, 1) for v in box])
                    if re.fullmatch(r"\d+\.", text):
                        numbers += 1
                    if "\ufffd" in text:
                        found.append(where + ": drawn as U+FFFD")
                    if span["size"] < 4 - 1e-3:
                        found.append(where + ": drawn at %.2f pt" % span["size"])
                    if not inside(box, (0, 0, page.rect.width, page.rect.height)):
                        found.append(where + ": off the page")
                    for picture, fills in pictures:
                        if not meets(box, picture):
                            continue
                        plaques = [(fill, opacity) for rect, fill, opacity in fills
                                   if inside(box, rect)]
                        colour = [(span["color"] >> shift & 255) / 255 for shift in (16, 8, 0)]
                        ratio = least_contrast(colour, plaques)
                        least = ratio if least is None else min(least, ratio)
                        if ratio < LEAST_CONTRAST:
                            found.append(where + ": over a picture, %.1f:1 from what it may "
                                         "hold (%s)" % (ratio, "on a plaque" if plaques else
                                                        "on no plaque"))
                    owner = [p for p in parts if text in p["captions"]]
                    if owner:
                        reach = [owner[0]["box"][0] - CAPTION_REACH,
                                 owner[0]["box"][1] - CAPTION_REACH,
                                 owner[0]["box"][2] + CAPTION_REACH,
                                 owner[0]["box"][3] + CAPTION_REACH]
                        if any(meets(box, p["box"]) for p in parts):
                            found.append(where + ": a caption on a part")
                        elif not inside(box, reach):
                            found.append(where + ": a caption away from its part")
                        continue
                    middle = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
                    part = [p for p in parts if inside((*middle, *middle), p["box"])]
                    if not part or not inside(box, part[0]["box"]):
                        found.append(where + ": outside its part")
                        continue
                    if len(part[0]["circles"]) == 2:
                        (cx, cy, rim), (_, _, hole) = part[0]["circles"]
                        corners = [(x, y) for x in box[0::2] for y in box[1::2]]
                        if any(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 > rim + TOLERANCE
                               for x, y in corners):
                            found.append(where + ": outside the disc")
                        nearest_x = min(max(cx, box[0]), box[2])
                        nearest_y = min(max(cy, box[1]), box[3])
                        if ((nearest_x - cx) ** 2 + (nearest_y - cy) ** 2) ** 0.5 < hole:
                            found.append(where + ": over the hole")
    lists = track_lists(TEMPLATES[template])
    if numbers != tracks * lists:
        found.append("%d track numbers drawn of %d (%d tracks in %d track lists)"
                     % (numbers, tracks * lists, tracks, lists))
    if least is None:
        found.append("no text over a picture")
    return found, least


def label_faults(nel, pdf, template):
    """What is wrong with the disc label as printed, one sentence each."""
    pages = parts_of(TEMPLATES[template])
    index, label = next((i, part) for i, page in enumerate(pages) for part in page
                        if len(part["circles"]) == 2)
    (cx, cy, rim), (_, _, hole) = label["circles"]
    dpi = 100
    png = nel[:-4] + "-label.png"
    run = subprocess.run([os.path.join(BUILD, "nel"), "render", nel, "-o", png, "--page",
                          str(index + 1), "--dpi", str(dpi)], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    pixmap = fitz.Pixmap(png)

    def colour(x, y):
        return pixmap.pixel(int(x * dpi / 72), int(y * dpi / 72))[:3]

    found = []
    x0, y0, x1, y1 = label["box"]
    margin = 3  # points from the cut lines, past their width and the smoothing of their edges
    outside = [(x0 + margin, y0 + margin), (x1 - margin, y0 + margin),
               (x0 + margin, y1 - margin), (x1 - margin, y1 - margin)]
    turns = [2 * math.pi * n / 24 for n in range(24)]
    in_hole = [(cx + 0.8 * hole * math.cos(t), cy + 0.8 * hole * math.sin(t)) for t in turns]
    on_disc = [(cx + (rim - 2 * margin) * math.cos(t), cy + (rim - 2 * margin) * math.sin(t))
               for t in turns]
    for where, points in (("outside the rim", outside), ("in the hole", in_hole)):
        printed = [p for p in points if colour(*p) != (255, 255, 255)]
        if printed:
            found.append("the label is printed %s at %d of %d points, the first at %s mm"
                         % (where, len(printed), len(points),
                            [round(v / MM, 1) for v in printed[0]]))
    paper = [p for p in on_disc if colour(*p) == (255, 255, 255)]
    if paper:
        found.append("the label's picture leaves the paper bare inside the rim at %d of %d points"
                     % (len(paper), len(on_disc)))
    # In the PDF, the picture is painted before the rim's and the hole's cut lines.
    document = fitz.open(pdf)
    log = document[index].get_bboxlog()
    pictures = [n for n, (kind, _) in enumerate(log) if kind == "fill-image"]
    for radius, what in ((rim, "rim"), (hole, "hole")):
        # A reader's box of a stroke is grown by a few points past the line's width.
        strokes = [n for n, (kind, rect) in enumerate(log) if kind == "stroke-path" and
                   abs((rect[0] + rect[2]) / 2 - cx) < 1 and
                   abs((rect[2] - rect[0]) / 2 - radius) < 4]
        if not strokes or (pictures and strokes[-1] < pictures[-1]):
            found.append("the cut line of the label's %s is not drawn over its picture" % what)
    return found


def nel_render(nel, out, *options):
    run = subprocess.run([os.path.join(BUILD, "nel"), "render", nel, "-o", out, *options],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    return out


def moved(box, dx, dy):
    return [box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy]


def meets(a, b):
    """Whether two boxes (a line is a box without width or height) share a point."""
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def grown(box, by):
    return [box[0] - by, box[1] - by, box[2] + by, box[3] + by]


def mark_faults(page, boxes, near, where):
    """What is wrong with the crop marks of a PDF page whose parts have the boxes: a mark that is
    no straight line across or down, off the page or over a part; a mark missing at a corner where
    it would lie whole on the page and off every part."""
    lines = []
    for drawing in page.get_drawings():
        if drawing["type"] == "s" and abs(drawing.get("width", 0) - MARK_WIDTH) < 1e-3:
            lines += [(*item[1], *item[2]) for item in drawing["items"] if item[0] == "l"]
    found = []
    paper = (0, 0, page.rect.width, page.rect.height)
    for x0, y0, x1, y1 in lines:
        line = [min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)]
        shown = "%s: the crop mark %s" % (where, [round(v / MM, 1) for v in line])
        if abs(x0 - x1) > 1e-3 and abs(y0 - y1) > 1e-3:
            found.append(shown + " is not a line across or down the page")
        if not inside(line, paper):
            found.append(shown + " runs off the page")
        if any(meets(line, grown(box, CLEARANCE - 0.1)) for box in boxes):
            found.append(shown + " runs over a part")
    far = near + LENGTH
    for box in boxes:
        x0, y0, x1, y1 = box
        expected = [[x - far, y, x - near, y] for x in (x0,) for y in (y0, y1)]
        expected += [[x1 + near, y, x1 + far, y] for y in (y0, y1)]
        expected += [[x, y0 - far, x, y0 - near] for x in (x0, x1)]
        expected += [[x, y1 + near, x, y1 + far] for x in (x0, x1)]
        for mark in expected:
            if not inside(mark, paper) or any(meets(mark, grown(other, CLEARANCE))
                                              for other in boxes):
                continue
            covered = any(inside(mark, [min(l[0], l[2]) - 0.1, min(l[1], l[3]) - 0.1,
                                        max(l[0], l[2]) + 0.1, max(l[1], l[3]) + 0.1])
                          for l in lines)
            if not covered:
                found.append("%s: no crop mark at %s mm" % (where, [round(v / MM, 1)
                                                                    for v in mark]))
    return found


def print_faults(nel, template):
    """What is wrong with the document printed: its crop marks on its own paper and on letter
    paper, where its parts are centred, and the bleed of its pictures."""
    pages = parts_of(TEMPLATES[template])
    found = []
    own = fitz.open(nel_render(nel, nel[:-4] + "-marks.pdf"))
    for index, page in enumerate(own):
        boxes = [part["box"] for part in pages[index]]
        found += mark_faults(page, boxes, NEAR, "page %d" % (index + 1))
    letter = fitz.open(nel_render(nel, nel[:-4] + "-letter.pdf", "--paper", "letter"))
    for index, page in enumerate(letter):
        boxes = [part["box"] for part in pages[index]]
        where = "page %d on letter paper" % (index + 1)
        landscape = own[index].rect.width > own[index].rect.height
        if (page.rect.width, page.rect.height) != ((792, 612) if landscape else (612, 792)):
            found.append("%s: the page is %s points" % (where, tuple(page.rect)[2:]))
        left = min(b[0] for b in boxes)
        top = min(b[1] for b in boxes)
        dx = (page.rect.width - (max(b[2] for b in boxes) - left)) / 2 - left
        dy = (page.rect.height - (max(b[3] for b in boxes) - top)) / 2 - top
        found += mark_faults(page, [moved(b, dx, dy) for b in boxes], NEAR, where)
        # The cut lines (the strokes of 0.283 points) hold the parts, centred.
        # A reader takes a fill and a stroke of the same path as one drawing ("fs").
        cuts = [d["rect"] for d in page.get_drawings()
                if "s" in d["type"] and abs(d.get("width", 0) - 0.283) < 1e-3]
        drawn = [min(r.x0 for r in cuts), min(r.y0 for r in cuts), max(r.x1 for r in cuts),
                 max(r.y1 for r in cuts)]
        centred = moved([left, top, max(b[2] for b in boxes), max(b[3] for b in boxes)], dx, dy)
        if any(abs(d - c) > TOLERANCE for d, c in zip(drawn, centred)):
            found.append("%s: the cut lines span %s mm, not the parts centred (%s mm)"
                         % (where, [round(v / MM, 1) for v in drawn],
                            [round(v / MM, 1) for v in centred]))
    bled = fitz.open(nel_render(nel, nel[:-4] + "-bleed.pdf", "--bleed", "3"))
    for index, page in enumerate(bled):
        parts = pages[index]
        boxes = [part["box"] for part in parts]
        where = "page %d with --bleed 3" % (index + 1)
        found += mark_faults(page, boxes, NEAR + BLEED, where)
        png = nel_render(nel, nel[:-4] + "-bleed.png", "--bleed", "3", "--page", str(index + 1),
                         "--dpi", "100")
        pixmap = fitz.Pixmap(png)

        def paper(x, y):
            return pixmap.pixel(int(x * 100 / 72), int(y * 100 / 72))[:3] == (255, 255, 255)

        for part in parts:
            x0, y0, x1, y1 = part["box"]
            others = [b for b in boxes if b != part["box"]]
            for frame in part["frames"]:
                # The middle of each edge of the frame on the part's box, and the way out.
                edges = [(frame[0] == x0, (x0, (frame[1] + frame[3]) / 2), (-1, 0)),
                         (frame[1] == y0, ((frame[0] + frame[2]) / 2, y0), (0, -1)),
                         (frame[2] == x1, (x1, (frame[1] + frame[3]) / 2), (1, 0)),
                         (frame[3] == y1, ((frame[0] + frame[2]) / 2, y1), (0, 1))]
                for on_edge, (x, y), (ox, oy) in edges:
                    beyond = [x + ox * BLEED, y + oy * BLEED]
                    if not on_edge or any(meets([min(x, beyond[0]), min(y, beyond[1]),
                                                 max(x, beyond[0]), max(y, beyond[1])], b)
                                          for b in others):
                        continue
                    inner = (x + ox * (BLEED - 0.5 * MM), y + oy * (BLEED - 0.5 * MM))
                    outer = (x + ox * (BLEED + 0.5 * MM), y + oy * (BLEED + 0.5 * MM))
                    if paper(*inner) or not paper(*outer):
                        found.append("%s: the %s's picture does not bleed 3 mm past its edge at "
                                     "%s mm" % (where, part["name"],
                                                [round(v / MM, 1) for v in (x, y)]))
    return found


def main():
    folder = tempfile.mkdtemp(prefix="geometry-")
    long_title = "The Extraordinarily Long Title Of An Album Nobody Can Forget"
    long_track = ("A Track Whose Title Goes On And On Past Every Column The Inlay Has, "
                  "Across The Spine And Right Off The Edge Of The Page!")
    japanese = ["夜明けの歌", "東京の雨", "さくら色の風", "ふるさとへ帰る道", "星空のメロディー"]
    projects = [
        ("long-title", long_title, ["One", "Two"], "65001"),
        ("long-tracks", "Long Tracks", [long_track] * 12, "65001"),
        ("thirty", "Thirty Tracks", ["Track number %d" % n for n in range(1, 31)], "65001"),
        ("ninety-nine", "Ninety-Nine", ["Song %d of the night" % n for n in range(1, 100)],
         "65001"),
        ("japanese", "東京の夜明け — ベスト・アルバム", japanese, "65001"),
        ("hebrew", "שירי הלילה", ["שיר ראשון", "שיר שני"], "65001"),
    ]
    failed = []
    least = {}
    for template in TEMPLATES:
        runs = []
        if template == "cd":
            runs.append((os.path.join(SOURCE, "examples", "album", "album.toc"), "1252", 12))
        else:
            runs.append((os.path.join(BUILD, "examples", "summer-party", "summer-party.toc"),
                         "1252", 6))
        for name, title, tracks, codepage in projects:
            toc = project(folder, template + "-" + name, title, tracks,
                          template if template != "cd" else None)
            runs.append((toc, codepage, len(tracks)))
        for number, (toc, codepage, tracks) in enumerate(runs):
            out = os.path.join(folder, template + "-" + os.path.basename(toc)[:-4])
            pdf, messages = render(toc, codepage, out)
            found, ratio = faults(pdf, template, tracks)
            printed = print_faults(out + ".nel", template) if number == 0 else []
            for fault in found + label_faults(out + ".nel", pdf, template) + printed:
                failed.append("%s with %s: %s" % (TEMPLATES[template], os.path.basename(toc),
                                                  fault))
            if ratio is not None:
                least[template] = min(least.get(template, ratio), ratio)
    toc = os.path.join(folder, "cd-japanese.toc")
    for fault in without_cjk_faces(folder, toc, os.path.join(folder, "cd-japanese-dejavu")):
        failed.append("%s with %s and DejaVu's faces only: %s" % (TEMPLATES["cd"],
                                                                  os.path.basename(toc), fault))
    for fault in failed:
        print(fault)
    for template, ratio in least.items():
        print("%s: texts over pictures at least %.1f:1 from whatever they show"
              % (TEMPLATES[template], ratio))
    print("%d faults" % len(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
