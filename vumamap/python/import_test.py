# Imports, joins and GeoDataFrames: what they build, what they write, their errors, and the
# round trip through WKB.
import os
import shutil

import numpy as np
import pandas as pd
import pytest

import vumamap

geopandas = pytest.importorskip("geopandas")
shapely_geometry = pytest.importorskip("shapely.geometry")

SHAPEFILE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "examples", "nc", "nc-counties.shp")


def test_import_reads_the_shapefiles_areas_names_and_values():
    nc = vumamap.import_(SHAPEFILE, code="FIPS", name="NAME", vars=["BIR74", "SID74"])
    assert nc.variables == ["BIR74", "SID74"]
    assert "features      100" in nc.report
    areas = nc.areas.set_index("name")
    source = geopandas.read_file(SHAPEFILE).set_index("NAME")
    assert len(areas) == 100
    assert (areas.loc[source.index, "BIR74"].to_numpy() == source["BIR74"].to_numpy()).all()


def test_import_writes_the_map_and_data_that_read_back_the_same(tmp_path):
    out, data = tmp_path / "nc.map", tmp_path / "nc.mdf"
    nc = vumamap.import_(SHAPEFILE, code="FIPS", name="NAME", output=out, data=data)
    assert out.exists() and data.exists() and nc.path == str(data)
    again = vumamap.read(data)
    assert again.legend(var="SID79", method="jenks") == nc.legend(var="SID79", method="jenks")


@pytest.mark.parametrize("call, error, reason", [
    (lambda: vumamap.import_("/nowhere/x.shp"), vumamap.LoadError, "cannot open /nowhere/x.shp"),
    (lambda: vumamap.import_(SHAPEFILE, code="NOPE"), vumamap.LoadError, "NOPE"),
    (lambda: vumamap.import_(SHAPEFILE, levels="A=FIPS", code="NAME"), ValueError,
     "code goes without levels"),
    (lambda: vumamap.import_(SHAPEFILE, levels="A="), ValueError, ""),
    (lambda: vumamap.import_(SHAPEFILE, output="x.txt"), ValueError, "ending in .map"),
    (lambda: vumamap.import_(SHAPEFILE, data="x.mdf"), ValueError, "data needs output"),
], ids=["missing", "field", "levels-and-code", "empty-level", "output", "data-alone"])
def test_import_errors(call, error, reason):
    with pytest.raises(error, match=reason):
        call()


def test_a_truncated_shapefile_fails_unless_asked_to_keep_going(tmp_path):
    for ext in ("shp", "shx", "dbf", "prj", "cpg"):
        shutil.copy(SHAPEFILE[:-3] + ext, tmp_path)
    source = tmp_path / "nc-counties.shp"
    os.truncate(source, 20000)  # inside feature 43
    with pytest.raises(vumamap.LoadError, match=r"cannot read feature 43: Error in fread\(\)"):
        vumamap.import_(source, code="FIPS", name="NAME")
    nc = vumamap.import_(source, code="FIPS", name="NAME", keep_going=True)
    assert len(nc.areas) == 42
    assert "unreadable    58 (e.g. feature 43; feature 44; feature 45; ...), left out" in nc.report


def counties_table():
    return pd.DataFrame({"state": [37, 37, 37], "county": [1, 3, 5],
                         "rate": [0.5, 1.5, np.nan], "label": ["a", "b", "c"]})


def test_join_takes_a_data_frame_or_a_csv_file(tmp_path, sample_map):
    from_frame = vumamap.join(sample_map, counties_table(), key=["state", "county"])
    csv = tmp_path / "rates.csv"
    counties_table().to_csv(csv, index=False)
    out = tmp_path / "rates.mdf"
    from_file = vumamap.join(sample_map, csv, key="state,county", output=out)
    for joined in (from_frame, from_file):
        assert joined.variables == ["rate"]
        areas = joined.areas.set_index("code")
        assert areas.loc["37 1", "rate"] == 0.5 and np.isnan(areas.loc["37 5", "rate"])
        assert areas["rate"].notna().sum() == 2
    assert "matched       3 rows" in from_frame.report
    assert vumamap.read(out).legend(var="rate", intervals=2) == from_file.legend(var="rate", intervals=2)


def test_join_errors(sample_map, sample_mdf):
    with pytest.raises(vumamap.LoadError, match="nope"):
        vumamap.join(sample_map, counties_table(), key=["state", "nope"])
    with pytest.raises(ValueError, match="ending in .mdf"):
        vumamap.join(sample_map, counties_table(), key="state,county", output="x.csv")


def donuts(crs="EPSG:4326"):
    """Two areas: a square with a square hole, and two squares apart; in longitudes and
    latitudes, with integer codes, a text column with a missing name, and a missing value."""
    ring = shapely_geometry.Polygon([(0, 0), (0, 4), (4, 4), (4, 0)],
                                    [[(1, 1), (2, 1), (2, 2), (1, 2)]])
    pair = shapely_geometry.MultiPolygon([
        shapely_geometry.Polygon([(10, 0), (10, 2), (12, 2), (12, 0)]),
        shapely_geometry.Polygon([(13, 0), (13, 1), (14, 1), (14, 0)])])
    return geopandas.GeoDataFrame(
        {"fips": [7, 3], "name": ["Cedar", None], "pop": [10, 20], "rate": [0.25, np.nan],
         "big": [True, False], "homes": pd.array([5, None], dtype="Int64")},
        geometry=[ring, pair], crs=crs)


def test_a_geodataframe_round_trip_keeps_codes_names_values_and_rings():
    frame = donuts()
    nc = vumamap.from_geodataframe(frame, code="fips", name="name")
    assert nc.variables == ["pop", "rate", "big", "homes"]
    back = nc.to_geodataframe()
    assert back.crs.to_epsg() == 4326
    assert back["code"].tolist() == ["3", "7"]
    assert back["name"].tolist() == ["3", "Cedar"]  # a missing name: the code's text
    assert back["pop"].tolist() == [20, 10] and back["big"].tolist() == [0, 1]
    assert np.isnan(back["rate"].iloc[0]) and back["rate"].iloc[1] == 0.25
    assert np.isnan(back["homes"].iloc[0]) and back["homes"].iloc[1] == 5
    by_code = dict(zip(back["code"], back.geometry))
    assert by_code["7"].symmetric_difference(frame.geometry[0]).area < 1e-6
    assert len(by_code["7"].geoms[0].interiors) == 1
    assert len(by_code["3"].geoms) == 2 and abs(by_code["3"].area - 5) < 1e-6


def odd_geometries():
    """Geometries a fast way to WKB could write apart from geopandas' own: a hole, pieces,
    an empty polygon, a missing one, heights, a self-crossing ring."""
    return [donuts().geometry[0], donuts().geometry[1], shapely_geometry.Polygon(), None,
            shapely_geometry.Polygon([(0, 0, 5), (0, 1, 6), (1, 1, 7), (0, 0, 5)]),
            shapely_geometry.Polygon([(20, 0), (22, 2), (22, 0), (20, 2)])]


def test_the_geometries_go_over_as_geopandas_writes_them():
    series = geopandas.GeoSeries(odd_geometries(), crs="EPSG:4326")
    assert vumamap._wkb(series) == series.to_wkb().tolist()
    frame = geopandas.GeoDataFrame({"fips": range(1, 7)}, geometry=series)
    report = vumamap.from_geodataframe(frame, code="fips").report
    assert "no geometry   2 (e.g. feature 3; feature 4), skipped" in report
    assert "invalid       1 (e.g. feature 6: Self-intersection" in report


def test_a_projected_frame_keeps_its_coordinates_and_system():
    frame = geopandas.read_file(SHAPEFILE).to_crs(5070)
    nc = vumamap.from_geodataframe(frame, code="FIPS", name="NAME")
    back = nc.to_geodataframe()
    assert back.crs.to_epsg() == 5070
    source = frame.set_index("NAME").geometry
    mine = back.set_index("name").geometry
    # The map's coordinates are single-precision floats, an eighth of a metre apart a
    # thousand kilometres out: the areas agree to a few parts in a million.
    assert np.allclose(mine.loc[source.index].area.to_numpy(), source.area.to_numpy(), rtol=1e-5)
    assert not np.allclose(mine.area.to_numpy(), mine.area.to_numpy()[::-1], rtol=1e-5)


def test_the_map_of_a_frame_draws_as_its_data(tmp_path):
    nc = vumamap.from_geodataframe(donuts(), code="fips", name="name")
    rows = nc.legend(var="pop", intervals=2)
    assert [(r.low, r.count) for r in rows] == [(10, 1), (20, 1)]
    assert nc.render(var="pop", intervals=2).svg.count("<path") >= 2


@pytest.mark.parametrize("change, error, reason", [
    (lambda f: f.assign(fips=["a", "a"]), None, None),
    (lambda f: f, ValueError, "NOPE"),
], ids=["text-codes", "unknown-column"])
def test_from_geodataframe_codes_and_errors(change, error, reason):
    frame = change(donuts())
    if error is None:
        # Text codes are numbered; equal ones make one area of both features.
        assert len(vumamap.from_geodataframe(frame, code="fips").areas) == 1
    else:
        with pytest.raises(error, match=reason):
            vumamap.from_geodataframe(frame, code="NOPE")


def test_identifiers_of_the_source_are_kept_beside_the_codes(tmp_path):
    frame = donuts().assign(fips=["06", "07"])
    nc = vumamap.from_geodataframe(frame, code="fips")
    assert nc.areas[["code", "id"]].values.tolist() == [["6", "06"], ["7", "07"]]
    # Written and read back, the table beside the map keeps them.
    vumamap.from_geodataframe(frame, code="fips", output=tmp_path / "d.map",
                              data=tmp_path / "d.mdf")
    assert vumamap.read(tmp_path / "d.mdf").areas["id"].tolist() == ["06", "07"]
    # A join to the written map finds them too.
    joined = vumamap.join(tmp_path / "d.map", pd.DataFrame({"fips": ["07"], "v": [1.5]}),
                          key="fips")
    assert joined.areas["id"].tolist() == ["06", "07"]
    assert joined.areas["v"].tolist()[1] == 1.5


def test_a_frame_without_a_system_has_none_back():
    frame = donuts(crs=None)
    back = vumamap.from_geodataframe(frame, code="fips").to_geodataframe()
    assert back.crs is None
