# Reading maps and data, their areas and variables, legends, pictures, the offline page and
# the viewer: the main paths, the errors, and the same results as the command line's.
import os
import struct
import urllib.request
import warnings
import zlib

import numpy as np
import pytest

import vumamap


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    return struct.unpack(">II", data[16:24])


def test_a_data_file_has_its_variables_and_areas(sample_mdf):
    nc = vumamap.read(sample_mdf)
    assert nc.has_data
    assert nc.variables == ["BIR74", "SID74", "NWBIR74", "BIR79", "SID79", "NWBIR79"]
    areas = nc.areas
    assert list(areas.columns) == ["code", "id", "name", "level"] + nc.variables
    assert len(areas) == 100 and (areas["level"] == 2).all()
    ashe = areas[areas["name"] == "Ashe"].iloc[0]
    assert ashe["code"] == "37 9" and ashe["BIR74"] == 1091 and ashe["SID74"] == 1


def test_the_area_table_of_an_upper_level_and_of_a_zoom(sample_mdf):
    nc = vumamap.read(sample_mdf)
    state = nc.area_table(level=1)
    assert state["code"].tolist() == ["37"]
    # The state has no record of its own: no values, NaN rather than the library's marker.
    assert np.isnan(state["BIR74"]).all()
    assert nc.area_table(zoom="37 9")["name"].tolist() == ["Ashe"]


def test_a_map_alone_has_areas_without_variables(sample_map):
    nc = vumamap.read(sample_map)
    assert not nc.has_data and nc.variables == []
    assert list(nc.areas.columns) == ["code", "id", "name", "level"] and len(nc.areas) == 100
    with pytest.raises(ValueError, match="a map alone has no legend"):
        nc.legend()
    with pytest.raises(ValueError, match="var needs a map data file"):
        nc.render(var="BIR74")
    assert nc.render(title="Counties").svg.count("<path") >= 100


@pytest.mark.parametrize("make, error", [
    (lambda d: os.path.join(d, "missing.mdf"), FileNotFoundError),
    (lambda d: d, IsADirectoryError),
], ids=["missing", "folder"])
def test_a_file_that_cannot_be_read_raises_os_error(tmp_path, make, error):
    with pytest.raises(error) as raised:
        vumamap.read(make(str(tmp_path)))
    assert raised.value.filename == make(str(tmp_path))


def test_a_file_that_is_no_map_raises_load_error_with_the_library_reason(tmp_path):
    bad = tmp_path / "bad.map"
    bad.write_text("no map here\n")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", vumamap.LibraryWarning)
        with pytest.raises(vumamap.LoadError) as raised:
            vumamap.read(bad)
    assert isinstance(raised.value, OSError)
    assert raised.value.filename == str(bad)
    assert str(bad) in str(raised.value) and "[MAP]" in str(raised.value)


def test_a_data_file_whose_map_is_missing_says_where_it_looked(tmp_path, sample_mdf):
    copy = tmp_path / "nc.mdf"
    copy.write_bytes(open(sample_mdf, "rb").read())
    with pytest.raises(vumamap.LoadError, match="looked for"):
        vumamap.read(copy)


def test_the_library_messages_become_warnings(tmp_path, sample_mdf):
    # A record of an area the map lacks: the library warns and goes on.
    text = open(sample_mdf, encoding="latin-1").read()
    marker = "37\t1\t"
    assert marker in text
    odd = tmp_path / "odd.mdf"
    odd.write_text(text.replace(marker, "37\t999\t", 1), encoding="latin-1")
    for name in ("nc.map", "nc.mpc"):
        source = os.path.join(os.path.dirname(sample_mdf), name)
        if os.path.exists(source):
            (tmp_path / name).write_bytes(open(source, "rb").read())
    with pytest.warns(vumamap.LibraryWarning):
        vumamap.read(odd)


@pytest.mark.parametrize("setting, reason", [
    ({"intervals": 9}, "intervals wants a whole number from 1 to 7"),
    ({"var": "NOPE"}, "no variable 'NOPE'"),
    ({"method": "best"}, "method wants"),
    ({"palette": "Nope"}, "no palette 'Nope'"),
    ({"zoom": "99"}, "99"),
    ({"outline_width": 30}, "outline-width wants 0 to 20 pixels"),
    ({"width": 10}, "width"),
    ({"colour": "#ff0000"}, "unknown setting 'colour'"),
    ({"var2": "SID74"}, "var2 needs calc"),
], ids=lambda v: str(v))
def test_a_bad_setting_raises_value_error_with_the_reason(sample_mdf, setting, reason):
    nc = vumamap.read(sample_mdf)
    with pytest.raises(ValueError, match=reason):
        nc.render(**setting)


def test_settings_take_python_values(sample_mdf):
    nc = vumamap.read(sample_mdf)
    rows = nc.legend(var="BIR74", method="bounds", bounds=[1000, 5000.5],
                     colors=("#ff0000", "#00ff00", "#0000ff"), reverse=True)
    assert [r.low for r in rows] == [248, 1000, 5000.5]
    assert [r.color for r in rows] == ["#0000ff", "#00ff00", "#ff0000"]
    assert sum(r.count for r in rows) == 100


def test_a_theme_note_is_a_warning(sample_mdf):
    with pytest.warns(vumamap.LibraryWarning, match="no area at level 1 has a value"):
        vumamap.read(sample_mdf).legend(level=1)


def test_the_legend_frame_has_the_rows(sample_mdf):
    frame = vumamap.read(sample_mdf).legend_frame(var="SID74", intervals=3)
    assert list(frame.columns) == ["range", "low", "high", "count", "color"]
    assert frame["count"].sum() == 100 and len(frame) == 3


def test_the_legend_equals_the_command_lines(sample_mdf, cli):
    setting = {"var": "SID79", "var2": "BIR79", "calc": "ratio", "method": "jenks",
               "intervals": 6, "palette": "YlOrRd"}
    args = [f"--{k}={v}" for k, v in setting.items()]
    # --exact: the bounds as the legend holds them, not rounded to 12 digits for reading.
    lines = cli("legend", sample_mdf, "--exact", *args).splitlines()
    assert lines[0] == "range\tlow\thigh\tcount\tcolor"
    expected = [line.split("\t") for line in lines[1:]]
    rows = vumamap.read(sample_mdf).legend(**setting)
    assert [(r.range, r.count, r.color) for r in rows] == \
        [(e[0], int(e[3]), e[4]) for e in expected]
    assert [r.low for r in rows] == [float(e[1]) for e in expected]


@pytest.mark.parametrize("setting", [
    {"var": "BIR74", "method": "jenks", "palette": "YlGnBu"},
    {"var": "SID79", "var2": "SID74", "calc": "difference", "palette": "RdBu", "center": 0,
     "intervals": 6, "method": "widths", "title": "Change", "borders": 1, "labels": "value"},
    {"zoom": "37 95", "refit": True, "labels": True, "width": 600},
], ids=["jenks", "centred", "zoom"])
@pytest.mark.filterwarnings("ignore:only 1 distinct value")
def test_the_svg_equals_the_command_lines(tmp_path, sample_mdf, cli, setting):
    args = []
    for name, value in setting.items():
        option = "--" + name.replace("_", "-")
        if value is True:
            args.append(option)
        else:
            args.append(f"{option}={value}")
    out = tmp_path / "cli.svg"
    cli("render", sample_mdf, "-o", str(out), *args)
    picture = vumamap.read(sample_mdf).render(**setting)
    assert picture.svg.encode("utf-8") == out.read_bytes()


@pytest.mark.filterwarnings("ignore:only 1 distinct value")
def test_a_picture_is_made_for_its_own_setting(sample_mdf):
    nc = vumamap.read(sample_mdf)
    whole = nc.render(var="BIR74")
    before = whole.svg
    nc.render(zoom="37 95", refit=True).svg
    whole._bytes.clear()
    assert whole.svg == before


def test_the_formats_and_save_by_extension(tmp_path, sample_mdf):
    picture = vumamap.read(sample_mdf).render(var="BIR74", width=400, dpi=192)
    assert png_size(picture.png_bytes())[0] == 800
    assert picture.pdf_bytes()[:5] == b"%PDF-"
    for name, head in [("a.svg", b"<?xml"), ("b.PNG", b"\x89PNG"), ("c.pdf", b"%PDF")]:
        path = picture.save(tmp_path / name)
        assert open(path, "rb").read(len(head)) == head
    with pytest.raises(ValueError, match=r"\.svg, \.png or \.pdf"):
        picture.save(tmp_path / "d.jpg")
    assert sorted(os.listdir(tmp_path)) == ["a.svg", "b.PNG", "c.pdf"]


def test_a_notebook_shows_the_png(sample_mdf):
    picture = vumamap.read(sample_mdf).render(var="BIR74", width=500)
    png = picture._repr_png_()
    width, height = png_size(png)
    assert width == 500 and 100 < height < 1000
    # The image data decompresses: the PNG is whole.
    chunks, at = [], 8
    while at < len(png):
        size, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IDAT":
            chunks.append(png[at + 8:at + 8 + size])
        at += 12 + size
    assert len(zlib.decompress(b"".join(chunks))) == height * (1 + width * 4) or \
        len(zlib.decompress(b"".join(chunks))) == height * (1 + width * 3)
    assert picture._repr_svg_().startswith("<?xml")


def test_the_offline_page(tmp_path, sample_mdf, cli):
    nc = vumamap.read(sample_mdf)
    page = nc.html(var="SID74", intervals=4)
    out = tmp_path / "cli.html"
    cli("html", sample_mdf, "-o", str(out), "--var", "SID74", "--intervals", "4")
    assert page == out.read_text(encoding="utf-8")
    assert nc.html(tmp_path / "nc.html", var="SID74") == str(tmp_path / "nc.html")
    with pytest.raises(ValueError, match="intervals"):
        nc.html(intervals=0)


def test_the_viewer_serves_the_map_until_stopped(sample_mdf):
    server = vumamap.read(sample_mdf).serve(port=0)
    try:
        with urllib.request.urlopen(server.url + "api/legend?var=BIR74", timeout=10) as answer:
            assert b'"legend"' in answer.read()
        assert "serving" in repr(server)
    finally:
        server.stop()
    assert "stopped" in repr(server)
    with pytest.raises(OSError):
        urllib.request.urlopen(server.url, timeout=2)
