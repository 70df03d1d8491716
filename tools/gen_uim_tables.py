#!/usr/bin/env python3
"""Writes the three input-method tables into Resources/Language from the
Unicode Character Database of Debian's `unicode-data` package:

- romaja.scm: Korean romanisation -> Hangul syllable, every precomposed
  syllable under its Revised Romanization written letter by letter (initial +
  vowel + final: cha, kkoch, ui) and, where it differs, under the Jamo short
  names as well (ca, ggoc, yi); also under its everyday spelling, the final
  written as it sounds (guk, tteok, bap), where the KS X 1001 syllables come
  before the rare ones; each single Latin letter -> its capital (the vowels
  also -> their syllable);
- simplified_chinese.scm: toneless pinyin (u-umlaut written v) -> the GB 2312
  characters with that reading, the most common first;
- traditional_chinese.scm: toneless zhuyin -> the Big5 level-1 characters
  with that Taiwan reading, the most common first.

The file format is uim's rule list: (((key tokens))(candidates)). Only
characters of the Basic Multilingual Plane are written, never an empty
candidate. The output is committed; run again only when the data changes:

    python3 tools/gen_uim_tables.py            # write the tables
    python3 tools/gen_uim_tables.py --check    # compare with the committed ones
"""
import bz2
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "GUIApplication", "Resources", "Language")
UCD = os.environ.get("UCD_DIR", "/usr/share/unicode")

LICENCE = (
    ";;; Derived from the Unicode Character Database ({sources}).\n"
    ";;; Copyright (c) 1991-2022 Unicode, Inc. Distributed under the Unicode\n"
    ";;; License v3 (https://www.unicode.org/license.txt).\n"
    ";;; Written by tools/gen_uim_tables.py; do not edit.\n"
)


def ucd_lines(name):
    path = os.path.join(UCD, name)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            yield from f
        return
    with bz2.open(path + ".bz2", "rt", encoding="utf-8") as f:
        yield from f


def unihan(name, fields):
    """{field: {codepoint: value}} for the wanted fields of one Unihan file."""
    out = {f: {} for f in fields}
    for line in ucd_lines(name):
        if line.startswith("#") or not line.strip():
            continue
        cp, field, value = line.rstrip("\n").split("\t", 2)
        if field in out:
            out[field][int(cp[2:], 16)] = value
    return out


def quote(text):
    assert '"' not in text and "(" not in text and ")" not in text and " " not in text
    return '"' + text + '"'


def write_table(name, sources, rule, entries):
    """entries: list of (key, [candidates]) in output order."""
    lines = [LICENCE.format(sources=sources), "(define %s\n'(\n" % rule]
    for key, cands in entries:
        assert key and cands
        for c in cands:
            assert c and all(ord(ch) <= 0xFFFF for ch in c), (key, c)
        keys = " ".join(quote(ch) for ch in key)
        lines.append("(((%s))(%s))\n" % (keys, " ".join(quote(c) for c in cands)))
    lines.append("))\n")
    return name, "".join(lines)


# ---- Korean -----------------------------------------------------------------

# Revised Romanization, one spelling per jamo, in Unicode order, written
# letter by letter. Every such spelling splits back into one initial, vowel
# and final, so no two syllables share it.
RR_INITIALS = ["" if j == "-" else j for j in "g kk n d tt r m b pp s ss - j jj ch k t p h".split()]  # -: none
RR_VOWELS = "a ae ya yae eo e yeo ye o wa wae oe yo u wo we wi yu eu ui i".split()
RR_FINALS = [""] + "g kk gs n nj nh d l lg lm lb ls lt lp lh m b bs s ss ng j ch k t p h".split()
# The same finals as Revised Romanization writes them everywhere: as they
# sound at the end of a word (ㄱ ㄲ ㅋ ㄳ ㄺ k; ㄷ ㅅ ㅆ ㅈ ㅊ ㅌ ㅎ t; ㅂ ㅍ ㅄ ㄿ p;
# ㄹ ㄼ ㄽ ㄾ ㅀ l; ㄵ ㄶ n; ㄻ m; ㅇ ng). Several syllables share such a key.
RR_FINALS_SPOKEN = [""] + "k k k n n n t l k m l l l p l m p p t t ng t t k t p t".split()

# The keyboard's candidate strip shows this many a page.
CANDIDATES_PER_PAGE = 8


def ks_x_1001(syllable):
    """One of the 2,350 syllables of KS X 1001: two bytes in EUC-KR (the
    others take the eight-byte composed form)."""
    return len(syllable.encode("euc_kr")) == 2


def korean():
    jamo = {}
    for line in ucd_lines("Jamo.txt"):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        cp, short = (s.strip() for s in line.split(";"))
        jamo[int(cp, 16)] = short.lower()
    initials = [jamo[0x1100 + i] for i in range(19)]
    vowels = [jamo[0x1161 + i] for i in range(21)]
    finals = [""] + [jamo[0x11A8 + i] for i in range(27)]
    assert (len(RR_INITIALS), len(RR_VOWELS), len(RR_FINALS), len(RR_FINALS_SPOKEN)) == (19, 21, 28, 28)
    table = {}
    spoken = {}
    for s in range(11172):
        i, v, f = s // 588, (s % 588) // 28, s % 28
        # The Jamo names stay keys: spellings typed so far keep working.
        for key in (RR_INITIALS[i] + RR_VOWELS[v] + RR_FINALS[f], initials[i] + vowels[v] + finals[f]):
            cands = table.setdefault(key, [])
            if chr(0xAC00 + s) not in cands:
                cands.append(chr(0xAC00 + s))
        spoken.setdefault(RR_INITIALS[i] + RR_VOWELS[v] + RR_FINALS_SPOKEN[f], []).append(chr(0xAC00 + s))
    # An everyday spelling adds its syllables to what the key already gives.
    # The common syllables lead (at most seven share a key: all on the
    # candidate strip's first page), the one the key gave so far first among
    # its kind, so guk offers 국 before 궄 and gat still 같 first.
    for key, syllables in spoken.items():
        old = table.get(key, [])
        new = [c for c in syllables if c not in old]
        if not new:
            continue
        merged = old + new
        table[key] = [c for c in merged if ks_x_1001(c)] + [c for c in merged if not ks_x_1001(c)]
        assert sum(map(ks_x_1001, table[key])) <= CANDIDATES_PER_PAGE, key
    # A single letter gives its capital first; a vowel letter also its syllable.
    for letter in "abcdefghijklmnopqrstuvwxyz":
        table.setdefault(letter, []).insert(0, letter.upper())
    return write_table("romaja.scm", "Jamo.txt", "romaja-rule",
                       [(k, table[k]) for k in sorted(table)])


# ---- Chinese ----------------------------------------------------------------

def toneless(reading):
    """Pinyin with tone marks -> plain letters, u-umlaut as v; None if odd."""
    r = unicodedata.normalize("NFD", reading.strip().lower()).replace("u\u0308", "v")
    r = "".join(ch for ch in r if not unicodedata.combining(ch))
    return r if re.fullmatch(r"[a-z]+", r) else None


ZHUYIN_INITIALS = [
    ("zh", "ㄓ"), ("ch", "ㄔ"), ("sh", "ㄕ"), ("b", "ㄅ"), ("p", "ㄆ"), ("m", "ㄇ"), ("f", "ㄈ"),
    ("d", "ㄉ"), ("t", "ㄊ"), ("n", "ㄋ"), ("l", "ㄌ"), ("g", "ㄍ"), ("k", "ㄎ"), ("h", "ㄏ"),
    ("j", "ㄐ"), ("q", "ㄑ"), ("x", "ㄒ"), ("r", "ㄖ"), ("z", "ㄗ"), ("c", "ㄘ"), ("s", "ㄙ"),
]
ZHUYIN_FINALS = {
    "a": "ㄚ", "o": "ㄛ", "e": "ㄜ", "ai": "ㄞ", "ei": "ㄟ", "ao": "ㄠ", "ou": "ㄡ",
    "an": "ㄢ", "en": "ㄣ", "ang": "ㄤ", "eng": "ㄥ", "er": "ㄦ", "ong": "ㄨㄥ",
    "i": "ㄧ", "ia": "ㄧㄚ", "io": "ㄧㄛ", "ie": "ㄧㄝ", "iao": "ㄧㄠ", "iu": "ㄧㄡ",
    "ian": "ㄧㄢ", "in": "ㄧㄣ", "iang": "ㄧㄤ", "ing": "ㄧㄥ", "iong": "ㄩㄥ",
    "u": "ㄨ", "ua": "ㄨㄚ", "uo": "ㄨㄛ", "uai": "ㄨㄞ", "ui": "ㄨㄟ", "uan": "ㄨㄢ",
    "un": "ㄨㄣ", "uang": "ㄨㄤ", "v": "ㄩ", "ve": "ㄩㄝ", "van": "ㄩㄢ", "vn": "ㄩㄣ",
}
ZHUYIN_Y_W = {
    "yi": "ㄧ", "ya": "ㄧㄚ", "yo": "ㄧㄛ", "ye": "ㄧㄝ", "yai": "ㄧㄞ", "yao": "ㄧㄠ",
    "you": "ㄧㄡ", "yan": "ㄧㄢ", "yin": "ㄧㄣ", "yang": "ㄧㄤ", "ying": "ㄧㄥ",
    "yong": "ㄩㄥ", "yu": "ㄩ", "yue": "ㄩㄝ", "yuan": "ㄩㄢ", "yun": "ㄩㄣ",
    "wu": "ㄨ", "wa": "ㄨㄚ", "wo": "ㄨㄛ", "wai": "ㄨㄞ", "wei": "ㄨㄟ", "wan": "ㄨㄢ",
    "wen": "ㄨㄣ", "wang": "ㄨㄤ", "weng": "ㄨㄥ",
}


def zhuyin(pinyin):
    """Toneless pinyin -> toneless zhuyin; None for a syllable it cannot spell."""
    if pinyin in ZHUYIN_Y_W:
        return ZHUYIN_Y_W[pinyin]
    for initial, symbol in ZHUYIN_INITIALS:
        if pinyin.startswith(initial) and len(pinyin) > len(initial):
            final = pinyin[len(initial):]
            # zhi, chi, shi, ri, zi, ci, si: the initial alone.
            if final == "i" and initial in ("zh", "ch", "sh", "r", "z", "c", "s"):
                return symbol
            # After j, q and x a written u is the rounded vowel.
            if initial in ("j", "q", "x") and final.startswith("u"):
                final = "v" + final[1:]
            if final in ZHUYIN_FINALS:
                return symbol + ZHUYIN_FINALS[final]
            return None
    return ZHUYIN_FINALS.get(pinyin) if pinyin not in ("i", "u", "v") else None


def pinlu_counts(value):
    """kHanyuPinlu 'zhōng(4875) zhòng(66)' -> {toneless: count}."""
    out = {}
    for m in re.finditer(r"(\S+)\((\d+)\)", value or ""):
        key = toneless(m.group(1))
        if key:
            out[key] = out.get(key, 0) + int(m.group(2))
    return out


def chinese_tables():
    readings = unihan("Unihan_Readings.txt", ["kMandarin", "kHanyuPinlu", "kTGHZ2013"])
    mappings = unihan("Unihan_OtherMappings.txt", ["kGB0", "kBigFive"])
    frequency = unihan("Unihan_DictionaryLikeData.txt", ["kFrequency"])["kFrequency"]
    mandarin = readings["kMandarin"]
    pinlu = {cp: pinlu_counts(v) for cp, v in readings["kHanyuPinlu"].items()}

    def rare(cp):
        return int(frequency.get(cp, "6"))

    # Simplified: the mainland reading, the Pinlu readings and those of the
    # modern standard list; ordered by Pinlu count of the reading, then by
    # the character's frequency class, then GB 2312 level 1 before level 2.
    simp = {}
    for cp, code in mappings["kGB0"].items():
        if cp > 0xFFFF:
            continue
        keys = set()
        if cp in mandarin:
            keys.add(toneless(mandarin[cp].split()[0]))
        keys.update(pinlu.get(cp, {}).keys())
        for m in re.finditer(r":(\S+)", readings["kTGHZ2013"].get(cp, "")):
            keys.add(toneless(m.group(1)))
        gb_row = int(code[:2])
        for key in keys - {None}:
            rank = (-pinlu.get(cp, {}).get(key, 0), rare(cp), 0 if gb_row < 56 else 1, int(code))
            simp.setdefault(key, []).append((rank, chr(cp)))

    # Traditional: the Taiwan reading (kMandarin's second value when it has
    # two); ordered by frequency class, then Pinlu count, then Big5 order
    # (level 1 runs by stroke count).
    trad = {}
    for cp, code in mappings["kBigFive"].items():
        big5 = int(code, 16)
        if cp > 0xFFFF or not (0xA440 <= big5 <= 0xC67E) or cp not in mandarin:
            continue
        values = mandarin[cp].split()
        pinyin = toneless(values[-1])
        key = zhuyin(pinyin) if pinyin else None
        if not key:
            continue
        rank = (rare(cp), -pinlu.get(cp, {}).get(pinyin, 0), big5)
        trad.setdefault(key, []).append((rank, chr(cp)))

    def entries(table):
        return [(k, [c for _, c in sorted(v)]) for k, v in sorted(table.items())]

    return [
        write_table("simplified_chinese.scm", "Unihan: kGB0, kMandarin, kHanyuPinlu, kTGHZ2013, kFrequency",
                    "simplified-chinese-rule", entries(simp)),
        write_table("traditional_chinese.scm", "Unihan: kBigFive, kMandarin, kHanyuPinlu, kFrequency",
                    "traditional-chinese-rule", entries(trad)),
    ]


def main():
    check = "--check" in sys.argv[1:]
    tables = [korean()] + chinese_tables()
    stale = []
    for name, text in tables:
        path = os.path.join(OUT, name)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            print("%s %s" % ("ok   " if same else "STALE", name))
            if not same:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
            print("wrote %s (%d bytes)" % (name, len(text.encode("utf-8"))))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
