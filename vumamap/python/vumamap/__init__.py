"""Thematic maps: classify values, read maps and their data, draw choropleths.

The vumamap library's classification, legends and pictures for Python: read a map or a map
data file, look at its areas and variables as pandas tables, classify any numpy array, and
draw the map as SVG, PNG or PDF, shown inline by a notebook.

>>> import vumamap
>>> nc = vumamap.read("examples/nc/nc.mdf")
>>> nc.variables[:3]
['BIR74', 'SID74', 'NWBIR74']
>>> picture = nc.render(var="BIR74", method="jenks", palette="YlGnBu")
>>> picture.png_bytes()[:4]
b'\\x89PNG'

Settings are named like the command line's options, with underscores for dashes
(``no_data_color="#eeeeee"`` for ``--no-data-color``). A setting the map cannot take raises
ValueError with the command line's reason; a file that cannot be read raises
:class:`LoadError`, an OSError naming the file. The library's messages become warnings of the
class :class:`LibraryWarning`.
"""

from __future__ import annotations

import math
import os
import stat
import warnings
from collections import namedtuple

import numpy as np

from . import _vumamap
from ._vumamap import LibraryWarning, LoadError

__all__ = [
    "Classification",
    "LegendRow",
    "LibraryWarning",
    "LoadError",
    "Map",
    "Method",
    "Picture",
    "Server",
    "classify",
    "from_geodataframe",
    "import_",
    "join",
    "methods",
    "read",
]

_FORMATS = ("svg", "png", "pdf")


def _setting_text(name, value):
    """A setting's value as the command line writes it."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (list, tuple, np.ndarray)):
        return ",".join(_setting_text(name, v) for v in value)
    if isinstance(value, (float, np.floating)):
        return repr(float(value))
    return str(value)


def _params(settings):
    """The settings as (option name, value text) pairs: ``no_data_color`` is ``no-data-color``.

    A false ``labels`` draws none, a true one the names.
    """
    params = []
    for name, value in settings.items():
        if value is None:
            continue
        option = name.replace("_", "-")
        if option == "labels" and isinstance(value, bool):
            value = "name" if value else "none"
        params.append((option, _setting_text(option, value)))
    return params


def _warn(note):
    if note:
        warnings.warn(note, LibraryWarning, stacklevel=3)


def _require_readable(path):
    """Raises the OSError of a path that is missing, a folder, or not a regular file."""
    info = os.stat(path)
    if stat.S_ISDIR(info.st_mode):
        raise IsADirectoryError(21, "it is a folder", path)
    if not stat.S_ISREG(info.st_mode):
        raise LoadError(f"{path} is not a regular file")
    if not os.access(path, os.R_OK):
        raise PermissionError(13, "Permission denied", path)


def read(path):
    """Reads a map data file (``.mdf``, with the map it names), a map file (``.map``) or a
    compiled map file (``.mpc``).

    The GIL is released while the library loads.

    >>> import vumamap
    >>> nc = vumamap.read("examples/nc/nc.mdf")
    >>> nc.has_data, len(nc.areas)
    (True, 100)
    >>> vumamap.read("examples/nc/missing.mdf")
    Traceback (most recent call last):
    ...
    FileNotFoundError: [Errno 2] No such file or directory: 'examples/nc/missing.mdf'
    """
    path = os.fspath(path)
    _require_readable(path)
    return Map(_vumamap.Document.load(path))


LegendRow = namedtuple("LegendRow", "range low high count color")
LegendRow.__doc__ = """A legend row: the range text, its bounds (None for "No data"), the
number of areas and the colour as #rrggbb."""


class Map:
    """A map, or a map with its data (variables of values per area).

    Made by :func:`read` (or the import functions). Its methods take the setting as keyword
    arguments named like the command line's options: the theme (``var``, ``var2``, ``calc``,
    ``intervals``, ``method``, ``bounds``, ``scheme``, ``colors``, ``palette``, ``center``,
    ``no_data_color``, ``reverse``, and a method's parameters such as ``sd_step``), how values
    are shown (``decimals``, ``format``, ``scale``, ``unit``, ``prefix``, ``suffix``), the view
    (``level``, ``zoom``, ``refit``) and, for pictures, the style (``title``, ``subtitle``,
    ``source``, ``legend_title``, ``outline``, ``outline_width``, ``background``,
    ``borders``, ``labels``, ``scale_bar``, ``graticule``) and the page (``width``,
    ``height``, ``dpi``, ``detail``).
    """

    def __init__(self, document, report="", crs=None):
        self._document = document
        #: What an import or a join found and did, as the command line reports it.
        self.report = report
        self._crs = crs

    def __repr__(self):
        kind = "data" if self.has_data else "map"
        return f"<vumamap.Map {kind} {self.path!r}>"

    @property
    def path(self):
        """The file read, or the name an import gave the map."""
        return self._document.path

    @property
    def has_data(self):
        """Whether the map has variables (a map data file, an import with them)."""
        return self._document.has_data

    @property
    def variables(self):
        """The names of the variables, in the file's order.

        >>> import vumamap
        >>> vumamap.read("examples/nc/nc.mdf").variables
        ['BIR74', 'SID74', 'NWBIR74', 'BIR79', 'SID79', 'NWBIR79']
        """
        return [name for name, _ in self._document.variables()]

    @property
    def areas(self):
        """The areas drawn by default, as a pandas DataFrame: see :meth:`area_table`."""
        return self.area_table()

    def area_table(self, **view):
        """The areas of a view (``level``, ``zoom``) as a pandas DataFrame in the legend's
        order: ``code`` (the area codes from the top, "37 1"), ``id`` (the identifier the
        map's source gave it, "37001", or its codes where it gave none), ``name``, ``level``
        and a column of values per variable (NaN where an area has none).

        >>> import vumamap
        >>> nc = vumamap.read("examples/nc/nc.mdf")
        >>> nc.area_table()[["code", "name", "BIR74"]].head(2)
           code       name   BIR74
        0  37 1   Alamance  4672.0
        1  37 3  Alexander  1333.0
        """
        import pandas as pd

        table = self._document.areas(_params(view))
        frame = pd.DataFrame({"code": table["code"], "id": table["id"],
                              "name": table["name"], "level": table["level"]})
        for name, values in zip(self.variables, table["values"]):
            frame[name] = values
        return frame

    def legend(self, **theme):
        """The legend of a theme as rows (see :class:`LegendRow`), "No data" last when an
        area shown has no value.

        >>> import vumamap
        >>> nc = vumamap.read("examples/nc/nc.mdf")
        >>> for row in nc.legend(var="BIR74", method="widths", intervals=2):
        ...     print(row.range, row.count, row.color)
        248 to 10,917 94 #edf8b1
        10,918 to 21,588 6 #2c7fb8
        """
        rows, note = self._document.legend(_params(theme))
        _warn(note)
        return [LegendRow(*row[:5]) for row in rows]

    def legend_frame(self, **theme):
        """The legend as a pandas DataFrame with the columns of :class:`LegendRow`."""
        import pandas as pd

        return pd.DataFrame(self.legend(**theme), columns=LegendRow._fields)

    def render(self, **setting):
        """The picture of a setting (theme, view, style and page); see :class:`Picture`.

        A setting the map cannot take raises ValueError at once, with the command line's
        reason, also what only drawing it would find (a scale bar or graticule on a map of
        unknown coordinate system, borders of a level that is not above).

        >>> import vumamap
        >>> nc = vumamap.read("examples/nc/nc.mdf")
        >>> nc.render(var="BIR74", palette="Blues").svg[:5]
        '<?xml'
        >>> nc.render(intervals=9)
        Traceback (most recent call last):
        ...
        ValueError: intervals wants a whole number from 1 to 7, not '9'
        """
        picture, note = self._document.picture(_params(setting))
        _warn(note)
        return Picture(picture)

    def html(self, path=None, **setting):
        """The viewer's page for the setting as one self-contained HTML file: written to
        `path` when given (and the path returned), else returned as text.

        >>> import vumamap
        >>> page = vumamap.read("examples/nc/nc.mdf").html(var="SID74")
        >>> page.startswith("<!DOCTYPE html>")
        True
        """
        page = _vumamap.html(self._document, _params(setting))
        if path is None:
            return page
        _write_whole(path, page.encode("utf-8"))
        return os.fspath(path)

    def to_geodataframe(self, **view):
        """The areas of a view (``level``, ``zoom``) as a geopandas GeoDataFrame: the columns
        of :meth:`area_table` and each area's polygons in the map's coordinates (a group's
        are its sub-areas'). Needs geopandas and a map read with its map coordinates.

        >>> import vumamap
        >>> counties = vumamap.read("examples/nc/nc.mdf").to_geodataframe()
        >>> counties.crs.to_epsg(), counties.geometry.iloc[0].geom_type
        (4326, 'MultiPolygon')
        """
        import geopandas

        frame = self.area_table(**view)
        codes, geometries, long_lat, map_coordinates = _import_call(
            "area_wkb")(self._document, _params(view))
        if not map_coordinates:
            raise ValueError(f"{self.path}: the map was loaded without its map coordinates "
                             "(a compiled map file), which the geometries need")
        crs = "EPSG:4326" if long_lat else self._crs
        geometry = geopandas.GeoSeries.from_wkb(geometries, crs=crs)
        return geopandas.GeoDataFrame(frame, geometry=geometry, crs=crs)

    def serve(self, port=0, host="127.0.0.1"):
        """Serves the viewer of the map's file on a local web page until stopped; port 0
        picks a free port. Returns the running :class:`Server`; ``with`` stops it.

        >>> import vumamap
        >>> with vumamap.read("examples/nc/nc.mdf").serve() as server:
        ...     server.url.startswith("http://127.0.0.1:")
        True
        """
        if not os.path.isfile(self.path):
            raise ValueError(f"{self.path} is not a file: a map is served from its file")
        return Server(_vumamap.Server(self.path, host, int(port)))


def _write_whole(path, data):
    """Writes the bytes to a temporary file beside `path`, renamed into place once whole."""
    path = os.fspath(path)
    folder = os.path.dirname(os.path.abspath(path))
    temporary = os.path.join(folder, f".{os.path.basename(path)}.{os.getpid()}.tmp")
    try:
        with open(temporary, "wb") as file:
            file.write(data)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.remove(temporary)
        raise


class Picture:
    """A map's picture: SVG text, PNG or PDF bytes, or a file. A notebook shows it inline.

    >>> import vumamap
    >>> picture = vumamap.read("examples/nc/nc.mdf").render(var="SID79", intervals=4)
    >>> picture.save("/tmp/sids.png")
    '/tmp/sids.png'
    """

    def __init__(self, picture):
        self._picture = picture
        self._bytes = {}

    def _format(self, format):
        if format not in self._bytes:
            self._bytes[format] = self._picture.bytes(format)
        return self._bytes[format]

    @property
    def svg(self):
        """The picture as SVG text."""
        return self._format("svg").decode("utf-8")

    def png_bytes(self):
        """The picture as PNG bytes."""
        return self._format("png")

    def pdf_bytes(self):
        """The picture as PDF bytes."""
        return self._format("pdf")

    def save(self, path):
        """Writes the picture in the format of the file's extension (.svg, .png or .pdf),
        replacing the file only once it is whole; returns the path."""
        path = os.fspath(path)
        extension = os.path.splitext(path)[1].lower().lstrip(".")
        if extension not in _FORMATS:
            raise ValueError(f"a picture is saved as .svg, .png or .pdf, not '{path}'")
        _write_whole(path, self._format(extension))
        return path

    def _repr_png_(self):
        return self.png_bytes()

    def _repr_svg_(self):
        return self.svg


class Server:
    """The viewer served on a local web page: its `url`, `port`, and :meth:`stop`."""

    def __init__(self, server):
        self._server = server

    @property
    def url(self):
        return self._server.url

    @property
    def port(self):
        return self._server.port

    def stop(self):
        """Stops serving once the requests being answered are done."""
        self._server.stop()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def __repr__(self):
        state = "serving" if self._server.running else "stopped"
        return f"<vumamap.Server {state} {self.url}>"


def _import_call(name):
    """The extension's function of the import component, which GDAL brings."""
    function = getattr(_vumamap, name, None)
    if function is None:
        raise RuntimeError(f"vumamap was built without its import component (GDAL): no {name}")
    return function


def _names(value):
    """A list of names as the command line writes it: "A,B"."""
    if value is None:
        return ""
    if isinstance(value, str):
        return value
    return ",".join(str(v) for v in value)


def _levels(levels):
    """Levels as the command line writes them: "State=STATEFP:NAME,County=COUNTYFP", from that
    text, a list of such parts, or a dict of level name to field (or (field, name field))."""
    if levels is None or isinstance(levels, str):
        return levels or ""
    if isinstance(levels, dict):
        parts = []
        for level, field in levels.items():
            if isinstance(field, (tuple, list)):
                field = ":".join(field)
            parts.append(f"{level}={field}")
        return ",".join(parts)
    return ",".join(levels)


def _import_options(levels, code, name, vars, project, source_crs, output, data, compile,
                    layer=None, map_name=None):
    options = {"levels": _levels(levels), "code": code or "", "name": name or "",
               "vars": _names(vars), "project": project or "", "source-crs": source_crs or "",
               "layer": layer or "", "map-name": map_name or "",
               "output": os.fspath(output) if output else "",
               "data": os.fspath(data) if data else "", "compile": "1" if compile else ""}
    if options["output"] and not options["output"].lower().endswith(".map"):
        raise ValueError(f"output names the map file, ending in .map, not '{output}'")
    if options["data"] and not options["data"].lower().endswith(".mdf"):
        raise ValueError(f"data names a map data file, ending in .mdf, not '{data}'")
    if options["data"] and not options["output"]:
        raise ValueError("data needs output, the map file the data file names")
    return options


def import_(source, *, levels=None, code=None, name=None, vars=None, project=None,
            source_crs=None, layer=None, output=None, data=None, compile=False,
            keep_going=False):
    """Imports a vector source GDAL opens (shapefile, GeoJSON, GeoPackage, TopoJSON, ...) as
    the command line's ``vumamap import`` does: `levels` names the levels' fields from the top
    ("State=STATEFP:STATE_NAME,County=COUNTYFP", a list of such parts, or a dict), or `code`
    the field of one level's codes; `name` the field of the deepest areas' names; `vars` the
    variables (default: every numeric field that gives no codes); `project` a coordinate
    system to project to; `source_crs` the source's when it names none. With `output` the
    map file (and with `data` the map data file, with `compile` the compiled map) is
    written, all or nothing. A feature the source's reader cannot read (a truncated
    shapefile's) raises :class:`LoadError` with the reader's reason, or with `keep_going` is
    left out and counted in the report. Returns the :class:`Map` with its `report`. The GIL
    is released while it works.

    >>> import vumamap
    >>> nc = vumamap.import_("examples/nc/nc-counties.shp", code="FIPS", name="NAME")
    >>> len(nc.areas), nc.variables[:2]
    (100, ['BIR74', 'SID74'])
    """
    source = os.fspath(source)
    options = _import_options(levels, code, name, vars, project, source_crs, output, data,
                              compile, layer)
    options["keep-going"] = "1" if keep_going else ""
    document, report = _import_call("import_source")(source, options)
    return Map(document, report, crs=project)


def join(map, table, *, key, by_name=False, vars=None, delimiter=None, decimal=None,
         output=None):
    """Joins a table to a map's areas as the command line's ``vumamap join`` does: `map` is a
    map file (or a :class:`Map` read from one), `table` a CSV file or a pandas DataFrame,
    `key` the key columns, one per level from the top, holding codes or (`by_name`) names.
    With `output` the map data file is written. Returns the :class:`Map` with its data and
    the join's `report`.

    >>> import pandas as pd, vumamap
    >>> rates = pd.DataFrame({"state": [37, 37], "county": [1, 3], "rate": [0.5, 1.5]})
    >>> joined = vumamap.join("examples/nc/nc.map", rates, key=["state", "county"])
    >>> [(row.range, row.count) for row in joined.legend(var="rate", intervals=2)]
    [('0.5 to 1.4', 1), ('1.5 to 1.5', 1), ('No data', 98)]
    """
    map_path = map.path if isinstance(map, Map) else os.fspath(map)
    options = {"key": _names(key), "by-name": "1" if by_name else "", "vars": _names(vars),
               "delimiter": delimiter or "", "decimal": decimal or "",
               "output": os.fspath(output) if output else ""}
    if options["output"] and not options["output"].lower().endswith(".mdf"):
        raise ValueError(f"output names the map data file, ending in .mdf, not '{output}'")
    if hasattr(table, "to_csv"):
        import tempfile

        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "table.csv")
            table.to_csv(path, index=False)
            document, report = _import_call("join")(map_path, path, options)
    else:
        document, report = _import_call("join")(map_path, os.fspath(table), options)
    return Map(document, report)


def _column(name, series):
    """A data frame's column as the extension takes it: (name, type, values, nulls)."""
    import pandas as pd

    nulls = series.isna().to_numpy()
    if pd.api.types.is_bool_dtype(series) or pd.api.types.is_integer_dtype(series):
        if nulls.any():
            return (name, "integer", series.fillna(0).astype("int64").tolist(), nulls.tolist())
        return (name, "integer", series.astype("int64").tolist(), None)
    if pd.api.types.is_float_dtype(series):
        return (name, "real", series.astype("float64").tolist(), None)
    texts = ["" if null else str(v) for v, null in zip(series.tolist(), nulls)]
    return (name, "text", texts, nulls.tolist() if nulls.any() else None)


def _wkb(geometry):
    """A GeoSeries' geometries as WKB, None for a missing one, as its ``to_wkb()`` gives
    them. Shapely 1 (without pygeos) makes a writer for every geometry there; one writer for
    all of them takes half the time. Shapely 2 and pygeos write them all in one call."""
    import geopandas
    import shapely

    if shapely.__version__.startswith("1.") and not getattr(geopandas.options, "use_pygeos",
                                                            False):
        from shapely.geos import WKBWriter, lgeos

        writer = WKBWriter(lgeos)
        return [None if g is None else writer.write(g) for g in geometry.values.data]
    return geometry.to_wkb().tolist()


def from_geodataframe(gdf, *, code=None, name=None, levels=None, vars=None, project=None,
                      map_name="GeoDataFrame", output=None, data=None, compile=False):
    """Makes a :class:`Map` of a geopandas GeoDataFrame of polygons, as :func:`import_`
    imports a source: `code` or `levels` name the columns of the codes, `name` that of the
    names, the numeric columns become the variables (or those of `vars`). The geometries go
    over as WKB, in the frame's coordinate system.

    >>> import geopandas, vumamap
    >>> counties = geopandas.read_file("examples/nc/nc-counties.shp")
    >>> nc = vumamap.from_geodataframe(counties, code="FIPS", name="NAME")
    >>> nc.legend(var="BIR74", intervals=2)[0].range
    '248 to 2,180'
    """
    geometry = gdf.geometry
    wkb = _wkb(geometry)
    columns = [_column(str(column), gdf[column]) for column in gdf.columns
               if column != geometry.name]
    crs = gdf.crs.to_wkt() if gdf.crs is not None else ""
    options = _import_options(levels, code, name, vars, project, None, output, data, compile,
                              map_name=map_name)
    document, report = _import_call("import_features")(map_name, crs, wkb, columns, options)
    return Map(document, report, crs=project or gdf.crs)


Classification = namedtuple("Classification", "breaks counts classes")
Classification.__doc__ = """What :func:`classify` found: `breaks`, the class edges ascending
(class i holds the values from ``breaks[i]`` up to but not including ``breaks[i + 1]``, the
last class also its upper edge); `counts`, the values per class; `classes`, the class of each
value (-1 for a missing one)."""


def classify(values, method="jenks", k=5, **params):
    """Classifies the values (any array of numbers; NaN and infinities are missing) into
    about `k` classes (1 or more) by `method`, any name or alias of :func:`methods`:
    ``jenks`` (natural breaks: the least within-class sum of squares, exactly), ``quantile``,
    ``counts``, ``widths`` (also ``equal``), ``stddev``, ``pretty``, ``headtail``,
    ``maxbreaks``, ``box``, ``log``, or ``bounds`` with the inner breaks as
    ``bounds=[...]``. A method's parameters are keyword arguments with underscores for
    dashes (``sd_step=0.5`` for ``sd-step``). Equal values share a class, so fewer distinct
    values than `k` give fewer classes. The GIL is released while it works.

    >>> import vumamap
    >>> result = vumamap.classify([1, 2, 3, 10, 11, 12, float("nan")], k=2)
    >>> result.breaks.tolist(), result.counts.tolist(), result.classes.tolist()
    ([1.0, 10.0, 12.0], [3, 3], [0, 0, 0, 1, 1, 1, -1])
    """
    bounds = params.pop("bounds", None)
    if isinstance(k, bool) or not isinstance(k, (int, np.integer)):
        raise ValueError(f"k wants a whole number, not {k!r}")
    array = np.asarray(values)
    if array.dtype == object or not (np.issubdtype(array.dtype, np.number)
                                     or array.dtype == bool):
        raise ValueError(f"classify wants numbers, not an array of {array.dtype}")
    shape = array.shape
    flat = np.ascontiguousarray(array.reshape(-1), dtype=np.float64)
    inner = [] if bounds is None else [float(b) for b in np.ravel(bounds)]
    method_params = {name.replace("_", "-"): float(value) for name, value in params.items()}
    breaks, counts, classes = _vumamap.classify(flat, str(method), int(k), method_params, inner)
    return Classification(breaks, counts, classes.reshape(shape))


Method = namedtuple("Method", "name aliases description params takes_classes")
Method.__doc__ = """A classification method: its name, the other names it takes, a line on
what it does, its parameters as (name, description, default) and whether it takes the number
of classes (False: it decides it)."""


def methods():
    """The classification methods that :func:`classify` and the ``method`` setting take.

    >>> import vumamap
    >>> [m.name for m in vumamap.methods()][:4]
    ['counts', 'widths', 'bounds', 'jenks']
    """
    return [Method(*row) for row in _vumamap.methods()]
