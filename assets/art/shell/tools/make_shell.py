"""Rebuilds the shell art: every SVG under assets/art/shell/ and assets/art/shell.json.

    python3 assets/art/shell/tools/make_shell.py
"""
import runpy, os

HERE = os.path.dirname(os.path.abspath(__file__))
for step in ("gen_buttons", "gen_ui", "gen_scenes", "gen_pieces", "gen_drive", "gen_manifest"):
    runpy.run_path(os.path.join(HERE, step + ".py"), run_name="__main__")
