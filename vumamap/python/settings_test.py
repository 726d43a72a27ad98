# The display settings (decimals, format, scale, unit, prefix, suffix) and the scale bar and
# graticule taken by the same words as the command line: the same legend, pointer texts and
# picture, and the same reason for a value refused.
import os
import re
import subprocess
import warnings

import pandas as pd
import pytest

import vumamap

RATIO = {"var": "SID79", "var2": "BIR79", "calc": "ratio"}

DISPLAYS = [
    {"var": "BIR74", "decimals": 2},
    {"var": "BIR74", "method": "widths", "intervals": 3, "decimals": "data"},
    {**RATIO, "scale": 1000, "unit": "per 1,000 births"},
    {**RATIO, "format": "percent", "decimals": 3},
    {"var": "BIR79", "var2": "BIR74", "calc": "percent-change", "prefix": "~", "suffix": " pts"},
    {"var": "BIR74", "method": "jenks", "intervals": 4, "scale": 0.001, "decimals": 1,
     "prefix": "$", "suffix": "k"},
    {"var": "SID74", "format": "number", "decimals": "auto", "unit": "deaths"},
]

PICTURES = [
    {"var": "BIR74", "scale_bar": "km"},
    {"var": "BIR74", "scale_bar": "mi", "graticule": 1},
    {"graticule": 0.5, "width": 600},
    {"var": "SID74", "scale_bar": "none", "graticule": "none"},
]


def option_args(setting):
    return [f"--{name.replace('_', '-')}={value}" for name, value in setting.items()]


def display_id(setting):
    return ",".join(f"{k}={v}" for k, v in setting.items())


def run_host(*args):
    host = os.environ.get("VUMAMAP_CLI")
    if not host:
        pytest.skip("VUMAMAP_CLI names no command-line host")
    return subprocess.run([host, *args], capture_output=True, text=True, check=False)


def host_reason(command, *args):
    """The command line's one-line reason for refusing the arguments, its options named as
    the module names its settings (no dashes before them)."""
    done = run_host(command, *args)
    assert done.returncode == 2, (done.stdout, done.stderr)
    lines = done.stderr.strip().split("\n")
    assert len(lines) == 1, done.stderr
    found = re.fullmatch(rf"vumamap {command}: (.*) \(see 'vumamap {command} --help'\)",
                         lines[0])
    assert found, lines[0]
    return re.sub(r"--(?=[a-z])", "", found.group(1))


def tooltips(svg):
    """The pointer text of each area drawn: name (codes) to the value text."""
    return dict(re.findall(r'<path class="area"[^>]*><title>([^<]*?): ([^<]*)</title>', svg))


@pytest.mark.parametrize("setting", DISPLAYS, ids=display_id)
def test_a_display_gives_the_command_lines_legend(sample_mdf, cli, setting):
    lines = cli("legend", sample_mdf, "--exact", *option_args(setting)).splitlines()
    assert lines[0] == "range\tlow\thigh\tcount\tcolor"
    expected = [line.split("\t") for line in lines[1:]]
    rows = vumamap.read(sample_mdf).legend(**setting)
    assert [(r.range, r.count, r.color) for r in rows] == \
        [(e[0], int(e[3]), e[4]) for e in expected]
    assert [(r.low, r.high) for r in rows] == [(float(e[1]), float(e[2])) for e in expected]


def test_the_displays_change_the_legend(sample_mdf):
    # Each display of the table shows its ranges otherwise than the same theme without it,
    # so the comparisons above compare the display, not only the theme.
    nc = vumamap.read(sample_mdf)
    display_words = {"decimals", "format", "scale", "unit", "prefix", "suffix"}
    for setting in DISPLAYS:
        plain = {k: v for k, v in setting.items() if k not in display_words}
        if setting.get("decimals") == "data" or setting.get("format") == "number":
            continue
        assert [r.range for r in nc.legend(**setting)] != \
            [r.range for r in nc.legend(**plain)], setting


@pytest.mark.parametrize("setting", DISPLAYS, ids=display_id)
def test_a_display_gives_the_command_lines_pointer_texts(sample_mdf, cli, setting):
    nc = vumamap.read(sample_mdf)
    texts = tooltips(nc.render(**setting).svg)
    assert len(texts) == 100
    areas = nc.to_geodataframe()
    for name in ("Ashe", "Wake", "Dare", "Mecklenburg"):
        area = areas[areas["name"] == name].iloc[0]
        inside = area.geometry.representative_point()
        answer = cli("hit", sample_mdf, "--lonlat", repr(inside.x), repr(inside.y),
                     *option_args(setting)).strip().split("\t")
        assert answer[1] == name
        assert texts[f"{name} ({area['code']})"] == answer[2]


@pytest.mark.parametrize("setting", DISPLAYS + PICTURES, ids=display_id)
def test_a_display_scale_bar_or_graticule_draws_the_command_lines_svg(tmp_path, sample_mdf,
                                                                      cli, setting):
    setting = {**setting, "labels": "value"} if "var" in setting else setting
    out = tmp_path / "cli.svg"
    cli("render", sample_mdf, "-o", str(out), *option_args(setting))
    svg = vumamap.read(sample_mdf).render(**setting).svg
    assert svg.encode("utf-8") == out.read_bytes()


@pytest.mark.parametrize("setting", PICTURES, ids=display_id)
def test_the_scale_bar_and_the_graticule_are_drawn_when_asked(sample_mdf, setting):
    svg = vumamap.read(sample_mdf).render(**setting).svg
    bar = re.search(r'<g class="scale-bar".*?</g>', svg, re.S)
    graticule = re.search(r'<g class="map".*<g class="graticule"[^>]*>\s*<path d="M', svg, re.S)
    assert (bar is not None) == (setting.get("scale_bar", "none") != "none")
    assert (graticule is not None) == (setting.get("graticule", "none") != "none")
    if bar:
        unit = setting["scale_bar"]
        assert re.search(rf">[\d,]+ {unit}</text>", bar.group(0)), bar.group(0)


BAD = [
    ("decimals", "11"), ("decimals", "two"), ("format", "pct"), ("scale", "0"),
    ("scale", "-1000"), ("scale", "1e400"), ("scale", "per"),
    ("scale_bar", "yd"), ("graticule", "0"), ("graticule", "90.5"), ("graticule", "ten"),
]


@pytest.mark.parametrize("name, value", BAD, ids=lambda v: str(v))
def test_a_bad_value_gives_the_command_lines_reason(tmp_path, sample_mdf, name, value):
    reason = host_reason("render", sample_mdf, "-o", str(tmp_path / "x.svg"),
                         f"--{name.replace('_', '-')}={value}")
    nc = vumamap.read(sample_mdf)
    with pytest.raises(ValueError) as raised:
        nc.render(var="BIR74", **{name: value})
    assert str(raised.value) == reason
    if name not in ("scale_bar", "graticule"):
        with pytest.raises(ValueError) as raised:
            nc.legend(var="BIR74", **{name: value})
        assert str(raised.value) == reason


@pytest.fixture
def projected_map(tmp_path, sample_mdf):
    """The sample's counties imported into a projected system by the command line, with the
    system's file beside the map."""
    source = os.path.join(os.path.dirname(sample_mdf), "nc-counties.shp")
    path = tmp_path / "projected.map"
    done = run_host("import", source, "-o", str(path), "--code", "FIPS", "--name", "NAME",
                    "--project", "EPSG:32119", "-q")
    assert done.returncode == 0, done.stderr
    assert (tmp_path / "projected.prj").exists()
    return path


@pytest.mark.parametrize("setting", [{"graticule": 1}, {"scale_bar": "km"}],
                         ids=display_id)
def test_a_map_of_unknown_system_is_refused_at_once_with_the_command_lines_reason(
        tmp_path, projected_map, setting):
    assert vumamap.read(projected_map).render(**setting).svg.count('class="') > 100
    os.remove(tmp_path / "projected.prj")
    reason = host_reason("render", str(projected_map), "-o", str(tmp_path / "x.svg"),
                         *option_args(setting))
    assert "coordinate system is unknown" in reason
    with pytest.raises(ValueError) as raised:
        vumamap.read(projected_map).render(**setting)
    assert str(raised.value) == reason


@pytest.mark.parametrize("file, setting, words", [
    ("nc.mdf", {"graticule": 0.001}, "take a wider step"),
    ("nc.mdf", {"borders": 5}, "the level must be"),
    ("nc.map", {"labels": "value"}, "labels of values need a map data file"),
], ids=["graticule", "borders", "labels"])
def test_what_only_the_scene_refuses_is_refused_at_once(tmp_path, sample_mdf, file, setting,
                                                        words):
    path = os.path.join(os.path.dirname(sample_mdf), file)
    reason = host_reason("render", path, "-o", str(tmp_path / "x.svg"), *option_args(setting))
    assert words in reason
    with pytest.raises(ValueError) as raised:
        vumamap.read(path).render(**setting)
    assert str(raised.value) == reason


@pytest.mark.filterwarnings("ignore:only 1 distinct value")
def test_a_map_imported_into_a_projection_keeps_its_system(tmp_path, sample_mdf):
    source = os.path.join(os.path.dirname(sample_mdf), "nc-counties.shp")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", vumamap.LibraryWarning)
        imported = vumamap.import_(source, code="FIPS", name="NAME", project="EPSG:32119",
                                   output=tmp_path / "p.map")
        joined = vumamap.join(tmp_path / "p.map", pd.DataFrame({"code": [37001], "v": [1.0]}),
                              key=["code"])
    assert (tmp_path / "p.prj").exists()
    for nc in (imported, vumamap.read(tmp_path / "p.map"), joined):
        svg = nc.render(graticule=1, scale_bar="km").svg
        assert '<g class="graticule"' in svg and '<g class="scale-bar"' in svg


@pytest.mark.parametrize("setting", [
    {**RATIO, "scale": 1000, "unit": "per 1,000 births", "decimals": 1},
    {"var": "BIR74", "prefix": "$", "format": "number", "scale_bar": "mi", "graticule": 1},
], ids=display_id)
def test_the_offline_page_of_a_display_and_graticule_is_the_command_lines(tmp_path, sample_mdf,
                                                                          cli, setting):
    out = tmp_path / "cli.html"
    cli("html", sample_mdf, "-o", str(out), *option_args(setting))
    assert vumamap.read(sample_mdf).html(**setting) == out.read_text(encoding="utf-8")
