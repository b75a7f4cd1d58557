#!/usr/bin/env python3
"""Writes the game's manual page from its template, with the OPTIONS section made from the
game's own `--help` and the version from `--version`, so the page never drifts from the game.

usage: man_page.py TILTWING TEMPLATE OUT DATE DATADIR DOCDIR
"""
import re
import subprocess
import sys

# --help lays each option out as "  SPEC   description", the description from this column on,
# continued on lines indented to it; a SPEC too long for the column stands on a line of its own.
DESCRIPTION_COLUMN = 22


def escape(text):
    """Roff text: backslashes doubled, and the dashes of option names as minus signs."""
    text = text.replace("\\", "\\e")
    return re.sub(r"(?<![\w-])-{1,2}[\w][\w-]*", lambda m: m.group(0).replace("-", "\\-"), text)


def parse_help(text):
    """[(spec, description)] in the order --help gives them."""
    entries = []
    for line in text.splitlines()[1:]:  # the first line is the usage line
        if not line.strip():
            continue
        if len(line) > DESCRIPTION_COLUMN and line[:DESCRIPTION_COLUMN].strip() == "":
            if not entries:
                raise ValueError("--help continues an option it never began: " + line)
            spec, description = entries[-1]
            entries[-1] = (spec, (description + " " + line.strip()).strip())
            continue
        if not line.startswith("  "):
            raise ValueError("--help line not laid out as an option: " + line)
        spec, description = line[2:DESCRIPTION_COLUMN].rstrip(), line[DESCRIPTION_COLUMN:].strip()
        if len(line) > 2 + len(spec) and line[2 + len(spec)] != " ":
            spec, description = line.strip(), ""  # a long spec, described on the next lines
        entries.append((spec, description))
    return entries


def format_spec(spec):
    """Option names and literal words in bold, placeholders (capitals) in italics."""
    if spec.startswith("("):
        return escape(spec)
    def styled(word):
        font = "I" if re.match(r"^[A-Z]", word) else "B"
        return "\\f" + font + escape(word) + "\\fR"

    # "--help, -h", "--scene NAME|INDEX": the commas and bars stay in the roman font.
    return re.sub(r"[^ ,|]+", lambda m: styled(m.group(0)), spec)


def options_section(entries):
    lines = []
    for spec, description in entries:
        lines += [".TP", format_spec(spec), escape(description)]
    return "\n".join(lines)


def run(game, option):
    return subprocess.run([game, option], check=True, capture_output=True, text=True).stdout


def main(argv):
    if len(argv) != 7:
        sys.exit(__doc__)
    game, template, out, date, datadir, docdir = argv[1:]
    version = run(game, "--version").strip()
    page = open(template, encoding="utf-8").read()
    for key, value in {"@OPTIONS@": options_section(parse_help(run(game, "--help"))),
                       "@VERSION@": version, "@DATE@": date,
                       "@DATADIR@": escape(datadir), "@DOCDIR@": escape(docdir)}.items():
        page = page.replace(key, value)
    open(out, "w", encoding="utf-8").write(page)


if __name__ == "__main__":
    main(sys.argv)
