#!/usr/bin/env python3
"""Keeps the docs true to the tree: the ctest test docs.names.

Usage: tools/check_docs.py [SOURCE_DIR]; prints each problem as FILE:LINE: what, exit 1 if any.

In backticks in the Markdown docs (outside fenced code blocks), a span without spaces is
- a path when it holds a '/' and starts with a top-level entry of the tree, or when it is
  a bare file name ending in a source extension: it must exist (an all-capitals word such
  as NAME or FILE and a '*' stand for any text; a bare name may be anywhere in the tree);
- a code name when it has a '::', a call's parentheses, a template's angle brackets, the
  k prefix of a constant (kGameKeys) or two capitals in a CamelCase word (RunFrame): each
  identifier in it must occur in the code (C++, CMake, shell and Python files, tests and
  benchmarks included). The standard library's and the C libraries' names (std::, SDL_,
  Mix_, g_, ...) are theirs, not the code's, and left alone.
Build output (build*/...), absolute and home paths are not the tree's and are left alone.

The lists the docs repeat are held to the tables in the code: the script's key names and
pad buttons (tools/sim/README.md) to kGameKeys and kPadButtons, the README's and the
manual page's pad buttons to kPadButtons, their music formats to kMusicFormats, and every
figure for the stick's dead zone and top speed to kStickDeadZone and kStickTopSpeed.
"""
import glob
import os
import re
import sys

MARKDOWN_DOCS = ["README.md", "docs/*.md", "tools/sim/README.md", "tools/artgen/README.md"]
CODE_SUFFIXES = (".h", ".cpp", ".cmake", ".sh", ".bash", ".py", ".h.in")
CODE_NAMES = ("CMakeLists.txt",)
SOURCE_SUFFIXES = (".h", ".cpp", ".sh", ".bash", ".py", ".cmake", ".md", ".json", ".supp")

# Backticked words that look like code names but are not the code's, each with its reason.
NOT_CODE_NAMES = {
    "PascalCase": "the naming rule's own words (docs/architecture.md)",
    "kPascalCase": "the naming rule's own words (docs/architecture.md)",
    "Display::SetLostOverlay": "a mended fault's history names what it took out (design notes)",
}

LIBRARY_PREFIXES = ("std::", "SDL_", "Mix_", "TTF_", "IMG_", "g_", "png_", "Fl_", "fl_", "Fc")

IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
PLACEHOLDER = re.compile(r"(?<![A-Za-z])[A-Z][A-Z0-9_]+(?:x[A-Z][A-Z0-9_]+)?(?![a-z])")
CAMEL_CASE = re.compile(r"^[A-Z][A-Za-z0-9]*$")


class Problems:
    def __init__(self):
        self.lines = []

    def add(self, where, line, what):
        self.lines.append(f"{where}:{line}: {what}")


def read(root, relative):
    with open(os.path.join(root, relative), encoding="utf-8") as file:
        return file.read()


def tree_files(root):
    """Every file of the tree, relative to it, without build output and git's folder."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(("build", ".git"))]
        for name in files:
            yield os.path.relpath(os.path.join(folder, name), root)


def code_words(root, files):
    """The identifiers of the code, its tests and its build (the docs name test tables
    too); the words of this script and of its test do not keep a name of the docs alive."""
    words = set()
    for path in files:
        if path in ("tools/check_docs.py", "tests/e2e/docs_check.sh"):
            continue
        if path.endswith(CODE_SUFFIXES) or os.path.basename(path) in CODE_NAMES:
            words.update(IDENTIFIER.findall(read(root, path)))
    return words


def backticked(text):
    """(line number, span) for each backticked span outside fenced code blocks."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        for span in re.findall(r"`([^`]+)`", line):
            yield number, span


def as_glob(span):
    return PLACEHOLDER.sub("*", span)


def check_path(root, doc, span, basenames, top_level):
    """None when the span is no path of the tree or exists; else what is wrong."""
    if span.startswith(("/", "~", "$", "build")) or "://" in span or "=" in span:
        return None
    bare = "/" not in span
    if bare and not span.endswith(SOURCE_SUFFIXES):
        return None
    if not bare and span.split("/")[0] not in top_level:
        return None
    pattern = as_glob(span.rstrip("/"))
    for base in (root, os.path.join(root, os.path.dirname(doc))):
        # A source's name without its extension stands for its header and source.
        if glob.glob(os.path.join(base, pattern)) or glob.glob(os.path.join(base, pattern + ".*")):
            return None
    if bare and any(glob.fnmatch.fnmatch(name, pattern) for name in basenames):
        return None
    return f"`{span}` names no file or folder of the tree"


def code_name_parts(span):
    """The identifiers a code-name span claims exist; empty when it is no code name."""
    # The standard library's and the C libraries' names are not the code's own.
    if span in NOT_CODE_NAMES or span.startswith(LIBRARY_PREFIXES):
        return []
    call = re.fullmatch(r"([A-Za-z_][\w:]*)\(.*\)", span)
    if call:
        return call.group(1).split("::")
    template = re.fullmatch(r"([A-Za-z_][\w:]*)<.*>", span)
    if template:
        return template.group(1).split("::")
    if "::" in span and re.fullmatch(r"[\w:]+", span):
        return [part for part in span.split("::") if part]
    if re.fullmatch(r"k[A-Z]\w*", span):
        return [span]
    if CAMEL_CASE.fullmatch(span) and re.search(r"[a-z]", span):
        if sum(c.isupper() for c in span) >= 2:
            return [span]
    return []


def check_markdown(root, files, problems):
    words = code_words(root, files)
    basenames = {os.path.basename(path) for path in files}
    top_level = set(os.listdir(root))
    docs = sorted({d for pattern in MARKDOWN_DOCS for d in glob.glob(pattern, root_dir=root)})
    for doc in docs:
        for number, span in backticked(read(root, doc)):
            if re.search(r"\s", span):
                continue
            wrong = check_path(root, doc, span, basenames, top_level)
            if wrong:
                problems.add(doc, number, wrong)
                continue
            missing = [part for part in code_name_parts(span) if part not in words]
            if missing:
                problems.add(doc, number, f"`{span}`: {', '.join(missing)} is not in the code")


# The tables of the code, read from their headers.
def table_rows(root, header, row_pattern, problems):
    rows = re.findall(row_pattern, read(root, header))
    if not rows:
        problems.add(header, 1, "the table the docs are checked against is not found")
    return rows


GAME_KEY_ROW = r'GameKeyInfo\{GameKey::(\w+), \w+, "([^"]+)", \{([^}]*)\}\}'


def game_keys(root, problems):
    """[(GameKey enumerator, script name)] in table order."""
    rows = table_rows(root, "media/input/keys.h", GAME_KEY_ROW, problems)
    return [(key, name) for key, name, _ in rows]


def pad_buttons(root, problems):
    """[(PadButton enumerator, GameKey enumerator, script name)] in the order of kPadButtons;
    the key is the row of kGameKeys that lists the button ("?" when none does)."""
    names = table_rows(root, "media/input/pad_buttons.h",
                       r'PadButtonInfo\{PadButton::(\w+), "([^"]+)"\}', problems)
    served = {}
    for key, _, pads in table_rows(root, "media/input/keys.h", GAME_KEY_ROW, problems):
        for button in re.findall(r"PadButton::(\w+)", pads):
            served[button] = key
    return [(button, served.get(button, "?"), script) for button, script in names]


def stick_constant(root, name, problems):
    found = re.search(rf"{name} = ([0-9.]+);", read(root, "media/input/stick_motion.h"))
    if not found:
        problems.add("media/input/stick_motion.h", 1, f"{name} is not found")
        return None
    return float(found.group(1))


def music_formats(root, problems):
    return table_rows(root, "media/codecs/music_file.h", r'MusicFormat\{"([^"]+)"', problems)


def human_button(enumerator):
    """The docs' name of a pad button: DpadUp -> "d-pad up"."""
    words = re.findall(r"[A-Z][a-z]*", enumerator)
    return " ".join(words).lower().replace("dpad", "d-pad")


def line_of(text, index):
    return text.count("\n", 0, index) + 1


def section(text, start, end_pattern):
    """(offset, text) from the first match of `start` to the next match of end_pattern."""
    found = re.search(start, text, re.M)
    if not found:
        return None, ""
    rest = text[found.end():]
    end = re.search(end_pattern, rest, re.M)
    return found.start(), rest[: end.start()] if end else rest


def check_sim_readme(root, problems, keys, buttons):
    doc = "tools/sim/README.md"
    text = read(root, doc)
    found = re.search(r"KEY is one of `([^`]+)`", text)
    names = [name for _, name in keys]
    if not found:
        problems.add(doc, 1, "the list of key names (\"KEY is one of `...`\") is missing")
    elif found.group(1).split() != names:
        problems.add(doc, line_of(text, found.start()),
                     f"the key names are `{found.group(1)}`, kGameKeys has `{' '.join(names)}`")
    key_names = dict(keys)
    listed = dict(re.findall(r"`(pad-[\w-]+)` \(as `(\w+)`\)", text))
    wanted = {script: key_names.get(key, "?") for _, key, script in buttons}
    if listed != wanted:
        problems.add(doc, line_of(text, text.find("pad-")),
                     f"the pad buttons are {listed}, kPadButtons gives {wanted}")


def check_pad_names(problems, doc, text, offset, names, buttons):
    wanted = {human_button(button) for button, _, _ in buttons}
    if names != wanted:
        problems.add(doc, line_of(text, offset),
                     f"the pad buttons listed are {sorted(names)}, kPadButtons has {sorted(wanted)}")


def check_readme_pad(root, problems, buttons):
    doc = "README.md"
    text = read(root, doc)
    offset, table = section(text, r"^\s*\| Pad \| Acts as \|", r"\n\s*\n")
    if offset is None:
        problems.add(doc, 1, "the pad table (| Pad | Acts as |) is missing")
        return
    cells = re.findall(r"^\s*\| ([^|]+?) \|", table, re.M)
    names = {c.lower() for c in cells if not set(c) <= set("-") and c != "left stick"}
    check_pad_names(problems, doc, text, offset, names, buttons)


def roff_text(text):
    """The words of a roff text, escapes and quotes taken out."""
    text = re.sub(r"\\f[BIRP]", "", text).replace("\\-", "-")
    return re.sub(r"^\.(B|BR|BI|I|IR|RB)\s+", "", text, flags=re.M).replace('"', "")


def check_manual_pad(root, problems, buttons):
    doc = "dist/zensora.6.in"
    text = read(root, doc)
    offset, part = section(text, r"^\.SS Game pad", r"^\.S[HS] ")
    if offset is None:
        problems.add(doc, 1, "the section \".SS Game pad\" is missing")
        return
    names = {roff_text(n).strip().lower() for n in re.findall(r"^\.TP\n(.*)$", part, re.M)}
    names.discard("left stick")
    check_pad_names(problems, doc, text, offset, names, buttons)


def check_formats(problems, doc, text, offset, sentence, formats):
    sentence = " ".join(sentence.split())
    missing = [f for f in formats if not re.search(rf"\b{re.escape(f)}\b", sentence)]
    extra = sorted({t for t in re.findall(r"\b[A-Z][A-Z0-9]+\b", sentence)} - set(formats))
    if missing or extra:
        problems.add(doc, line_of(text, offset),
                     f"the music formats differ from kMusicFormats: missing {missing}, not in it {extra}")


def check_music(root, problems, formats):
    for doc, start, is_roff in (("README.md", r"^## Music and settings", False),
                                ("dist/zensora.6.in", r"^\.SH MUSIC", True)):
        text = read(root, doc)
        offset, part = section(text, start, r"^(## |\.SH )")
        if is_roff:
            part = roff_text(part)
        # The first sentence that names a format of the table.
        sentences = re.split(r"\.\s|;", part)
        found = [s for s in sentences if any(re.search(rf"\b{re.escape(f)}\b", s) for f in formats)]
        if offset is None or not found:
            problems.add(doc, 1, "the sentence that lists the music formats is missing")
            continue
        check_formats(problems, doc, text, offset, found[0], formats)


def figure(value):
    return f"{value:g}"


def check_stick(root, problems, files):
    dead_zone = stick_constant(root, "kStickDeadZone", problems)
    top_speed = stick_constant(root, "kStickTopSpeed", problems)
    # Prose may break a line anywhere between the words.
    patterns = [
        (r"dead\s+zone\s+(?:of\s+)?([0-9.]*[0-9])", dead_zone, "kStickDeadZone"),
        (r"within\s+([0-9.]*[0-9])\s+of\s+full\s+deflection", dead_zone, "kStickDeadZone"),
        (r"up\s+to\s+([0-9]+)\s+(?:px/s|pixels\s+a\s+second)", top_speed, "kStickTopSpeed"),
        (r"([0-9]+)\s+px/s\s+\*", top_speed, "kStickTopSpeed"),
        # The speed's formula: ((d - dead zone) / (1 - dead zone))^2.
        (r"\(d\s+-\s+([0-9.]*[0-9])\)", dead_zone, "kStickDeadZone"),
        (r"\(d\s+-\s+[0-9.]+\)\s+/\s+([0-9.]*[0-9])", None if dead_zone is None else
         round(1 - dead_zone, 6), "1 - kStickDeadZone"),
    ]
    docs = [p for p in files if p.endswith((".md", ".6.in"))]
    for doc in sorted(docs):
        text = read(root, doc)
        for pattern, value, name in patterns:
            for found in re.finditer(pattern, text):
                if value is not None and float(found.group(1)) != value:
                    problems.add(doc, line_of(text, found.start()),
                                 f"says {found.group(1)} where {name} is {figure(value)}")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    problems = Problems()
    files = sorted(tree_files(root))
    check_markdown(root, files, problems)
    keys = game_keys(root, problems)
    buttons = pad_buttons(root, problems)
    check_sim_readme(root, problems, keys, buttons)
    check_readme_pad(root, problems, buttons)
    check_manual_pad(root, problems, buttons)
    check_music(root, problems, music_formats(root, problems))
    check_stick(root, problems, files)
    for line in problems.lines:
        print(line, file=sys.stderr)
    if problems.lines:
        print(f"FAILED: {len(problems.lines)} places in the docs do not match the tree",
              file=sys.stderr)
        return 1
    print("ok: the docs' paths, code names and lists match the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
