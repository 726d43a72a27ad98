#!/usr/bin/env python3
"""The Python module's speed against baselines measured in the same run.

classify on one million float64 values, each method against numpy.sort of the same array;
and a county map (us-atlas' 3,000 counties with vega-datasets' unemployment rates): the
GeoDataFrame made a map with from_geodataframe and drawn to PNG, against geopandas' own
plot and savefig of the same frame. Each time is the best of a few runs. Run with the
module importable (PYTHONPATH=build/python) and the public data in VUMAMAP_PUBDATA
(default /work/pubdata).
"""

import io
import os
import sys
import time

import numpy as np

import vumamap

# The ratios the module keeps to: natural breaks at most 8 times a sort, the other methods
# twice; the county map a fifth of geopandas'.
JENKS_LIMIT = 8.0
METHOD_LIMIT = 2.0
MAP_LIMIT = 0.2


def best_of(runs, work):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def classify_ratios(rng):
    values = rng.lognormal(3.0, 1.0, 1_000_000)
    sort = best_of(5, lambda: np.sort(values))
    print(f"numpy.sort of 1,000,000 float64: {sort * 1000:.1f} ms")
    failed = []
    for method in vumamap.methods():
        params = {"bounds": [10, 20, 40, 80]} if method.name == "bounds" else {}
        seconds = best_of(3, lambda: vumamap.classify(values, method.name, 5, **params))
        limit = JENKS_LIMIT if method.name == "jenks" else METHOD_LIMIT
        ratio = seconds / sort
        verdict = "ok" if ratio <= limit else f"over {limit:g}x"
        print(f"classify {method.name:10} {seconds * 1000:8.1f} ms  {ratio:5.2f}x sort  {verdict}")
        if ratio > limit:
            failed.append(method.name)
    return failed


def county_frame(pubdata):
    import geopandas
    import pandas as pd

    counties = geopandas.read_file(
        os.path.join(pubdata, "us-atlas-3.0.1/package/counties-10m.json"), layer="counties")
    rates = pd.read_csv(os.path.join(pubdata, "vega-datasets-3.3.1/package/data/unemployment.tsv"),
                        sep="\t")
    if counties.crs is None:  # TopoJSON names none; us-atlas' are longitudes and latitudes
        counties = counties.set_crs(4326)
    counties["fips"] = counties["id"].astype(int)
    counties = counties.merge(rates, left_on="fips", right_on="id", how="left",
                              suffixes=("", "_rate"))
    return counties[["fips", "name", "rate", "geometry"]]


def map_ratio(pubdata):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    frame = county_frame(pubdata)
    print(f"counties: {len(frame)}")

    def ours():
        nc = vumamap.from_geodataframe(frame, code="fips", name="name")
        return nc.render(var="rate", method="jenks", palette="YlOrRd").png_bytes()

    def theirs():
        figure, axes = plt.subplots(figsize=(10.4, 6.4), dpi=96)
        frame.plot(column="rate", cmap="YlOrRd", legend=True, ax=axes, edgecolor="#555555",
                   linewidth=0.3, missing_kwds={"color": "lightgrey"})
        axes.set_axis_off()
        figure.savefig(io.BytesIO(), format="png")
        plt.close(figure)

    mine = best_of(3, ours)
    geopandas_time = best_of(3, theirs)
    ratio = mine / geopandas_time
    verdict = "ok" if ratio <= MAP_LIMIT else f"over {MAP_LIMIT:g}x"
    print(f"from_geodataframe + render PNG {mine * 1000:8.1f} ms")
    print(f"geopandas plot + savefig PNG   {geopandas_time * 1000:8.1f} ms")
    print(f"ratio {ratio:.3f} (at most {MAP_LIMIT:g})  {verdict}")
    return [] if ratio <= MAP_LIMIT else ["county map"]


def main():
    pubdata = os.environ.get("VUMAMAP_PUBDATA", "/work/pubdata")
    failed = classify_ratios(np.random.default_rng(29))
    failed += map_ratio(pubdata)
    if failed:
        print("slower than allowed: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
