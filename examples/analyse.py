# %% [markdown]
# # A measurement in Python
#
# Loads the bundled sample (or the file given as the first argument), shows
# its header and records, computes the AOI table of `zdl analyze` and the
# per-pixel Y(II) over the plant. Run it as a script:
#
#     PYTHONPATH=build/python /usr/bin/python3 examples/analyse.py
#
# or cell by cell (`# %%`) in an editor that knows such cells.

# %%
import os
import sys

import numpy as np

import zdl

here = os.path.dirname(os.path.abspath(__file__))
path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "leaf.xzdl")
m = zdl.load(path)
print(m)
print("taken", m.header["dateTime"], "-", m.header["comment"])
for r in m.records:
    after = "?" if r["seconds"] is None else f"{r['seconds']:g}"
    print(f"record {r['record']}: {after} s after the start, PAR {r['PAR']}")

# %% [markdown]
# The frames are NumPy arrays (480 x 640, uint16) that share the loaded
# buffers; `m.frames` stacks all pages in the order of the TIFF files.

# %%
print("Fm: mean", round(float(m.fm.mean()), 1), "max", int(m.fm.max()))
print("pages:", ", ".join(m.labels))

# %% [markdown]
# One row per record and AOI, as `zdl analyze --aoi ellipse:... --grid 2x1`
# prints them: a DataFrame with pandas, a list of dicts without.

# %%
table = m.analyze(aois=[zdl.ellipse(240, 160, 400, 320)], grid="2x1")
rows = table.to_dict("records") if hasattr(table, "to_dict") else table
columns = ["record", "PAR", "aoi", "Fv/Fm", "Y(II)", "NPQ", "qP", "ETR"]
print()
print("".join(f"{c:>8}" for c in columns))
for row in rows:
    print("".join(f"{row[c]:>8}" if isinstance(row[c], int) else f"{row[c]:>8.3f}"
                  for c in columns))

# %% [markdown]
# Per-pixel maps: NaN outside the plant, so nanmean is the plant's mean.

# %%
maps = m.maps(params=["Fv/Fm", "Y(II)"])
print()
print(f"Fv/Fm over the plant: {np.nanmean(maps['Fv/Fm'][0]):.3f}")
for n, page in enumerate(maps["Y(II)"], start=1):
    print(f"Y(II) of record {n} over the plant: {np.nanmean(page):.3f}")
