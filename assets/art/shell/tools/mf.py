"""Writing the manifest: one symbol member per line, one child per line."""
import json


def compact(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def sym_text(name, s):
    lines = []
    for k, v in s.items():
        if k == "children":
            kids = ",\n".join("        " + compact(c) for c in v)
            lines.append(f'      "children": [\n{kids}\n      ]')
        else:
            lines.append(f'      {compact(k)}: {compact(v)}')
    return f'    {compact(name)}: {{\n' + ",\n".join(lines) + "\n    }"


def manifest(symbols, include=None, sounds=None, comment_order=None):
    parts = []
    if include:
        parts.append(f'  "include": {compact(include)}')
    if sounds:
        parts.append(f'  "sounds": {compact(sounds)}')
    body = ",\n\n".join(sym_text(n, s) for n, s in symbols.items())
    parts.append('  "symbols": {\n' + body + "\n  }")
    return "{\n" + ",\n".join(parts) + "\n}\n"


def svg(file, id_=None, **kw):
    c = {}
    if "name" in kw:
        c["name"] = kw.pop("name")
    c["svg"] = file
    if id_:
        c["id"] = id_
    c.update(kw)
    return c


def sym(symbol, **kw):
    c = {}
    if "name" in kw:
        c["name"] = kw.pop("name")
    c["symbol"] = symbol
    c.update(kw)
    return c


def button(file, prefix="shell/", cls=None):
    s = {"kind": "button"}
    if cls:
        s["class"] = cls
    s.update({"frames": 3, "labels": {"_up": 1, "_over": 2, "_down": 3},
              "children": [svg(prefix + file, "up", span=1), svg(prefix + file, "over", span=2),
                           svg(prefix + file, "down", span=3)]})
    return s
