// The viewer's script: reads the setting from the address, gets the scene from the server's
// JSON interface (or from the data an offline copy carries), draws it as SVG paths or, for a
// large map, on a canvas, and answers pointing, clicking, the wheel, dragging, the controls
// and the Escape key. It calls the page's own server only, and nothing at all offline.
"use strict";

(() => {
  const dataElement = document.getElementById("vumamap-data");
  const offline = dataElement ? JSON.parse(dataElement.textContent) : null;
  // The offline copy keeps each ring's points after the first as steps from the one before.
  if (offline && offline.ringSteps) {
    const unstep = (rings) => {
      for (const ring of rings) {
        for (let i = 2; i < ring.length; i++) ring[i] += ring[i - 2];
      }
    };
    for (const view of offline.views) {
      view.rings.forEach(unstep);
      unstep(view.borders);
      unstep(view.graticule || []);
    }
  }
  const SVG_NS = "http://www.w3.org/2000/svg";
  // Past these a canvas draws and pans faster than the browser lays out paths.
  const CANVAS_AREAS = 1500;
  const CANVAS_POINTS = 60000;
  const MAX_PIXELS = 16000;
  const OUTLINE_WIDTH = 0.7;  // CSS pixels
  // The graticule as pictures draw it: thin light grey lines.
  const GRATICULE_COLOR = "#b4b4b4";
  const GRATICULE_WIDTH = 0.5;  // CSS pixels
  const KM_PER_MILE = 1.609344;
  const BAR_SHARE = 0.25;     // of the pane's width, the longest scale bar
  let PARTS = [];     // the setting's part names, as the facts give them
  const $ = (id) => document.getElementById(id);
  const pane = $("map-pane");
  const mapBox = $("map");
  const tip = $("tip");

  let facts = null;
  let setting = {};   // the setting's parts as text, as the address holds them
  let scene = null;   // what is drawn: title, legend, outline, extent, view, areas
  let drawing = null; // {mode, hit(clientX, clientY), highlight(index)}
  let user = { k: 1, x: 0, y: 0 };  // the wheel's zoom and the drag's pan over the fitted map
  let fetchedPixels = 0;
  let requestNumber = 0;
  let hovered = -1;
  let litRow = -1;           // the legend row pointed at or focused: its areas lit, the rest dimmed
  const hiddenRows = new Set();  // legend rows clicked away: their areas left unfilled
  let tapped = -1;
  let legendKey = "";           // the area a touch showed the text of: a second tap zooms into it

  // ---- the setting and the address ----

  function readAddress() {
    const text = offline ? location.hash.slice(1) : location.search.slice(1);
    setting = {};
    for (const [key, value] of new URLSearchParams(text)) {
      if (PARTS.includes(key) || (offline && key === "choice")) setting[key] = value;
    }
  }

  function writeAddress() {
    const params = new URLSearchParams();
    for (const [key, value] of Object.entries(setting)) {
      if (value !== "" && value !== undefined && value !== null) params.set(key, value);
    }
    const forced = new URLSearchParams(location.search).get("drawing");
    if (!offline && forced) params.set("drawing", forced);
    const text = params.toString();
    try {
      if (offline) history.replaceState(null, "", text ? "#" + text : location.href.split("#")[0]);
      else history.replaceState(null, "", text ? "?" + text : location.pathname);
    } catch (e) {
      // An address that cannot change (some browsers' local files): the view still works.
    }
  }

  function settingParams() {
    const params = {};
    for (const key of PARTS) {
      if (setting[key] !== undefined && setting[key] !== "") params[key] = setting[key];
    }
    return params;
  }

  // ---- the server ----

  async function getJson(path, params) {
    const query = new URLSearchParams(params || {}).toString();
    const response = await fetch(path + (query ? "?" + query : ""));
    let body = null;
    try {
      body = await response.json();
    } catch (e) {
      body = null;
    }
    if (!response.ok) {
      throw new Error(body && body.error ? body.error : "the server answered " + response.status);
    }
    return body;
  }

  // ---- the offline copy's scenes ----

  function offlineViewIndex() {
    const views = offline.views;
    if (setting.zoom === undefined && setting.level === undefined) return 0;
    const zoom = setting.zoom || "";
    const level = Number(setting.level);
    const found = views.findIndex((v) => v.zoom === zoom && v.level === level);
    return found >= 0 ? found : 0;
  }

  // The interval of the value by the legend's lower bounds, as the library colours areas.
  function classify(value, legend) {
    if (value === null || value === undefined) return legend.noDataColor;
    const rows = legend.rows.filter((r) => !r.noData);
    for (let i = 0; i < rows.length; i++) {
      const next = i + 1 < rows.length ? rows[i + 1].low : Number.MAX_VALUE;
      if (rows[i].low <= value && value < next) return rows[i].color;
    }
    return legend.noDataColor;
  }

  function offlineLegend(theme) {
    const wanted = Number(setting.intervals || offline.intervals);
    return theme.legends.find((l) => l.intervals === wanted) || theme.legends[0] || null;
  }

  function offlineScene() {
    const choice = Math.min(Number(setting.choice || 0), offline.choices.labels.length - 1);
    const view = offline.views[offlineViewIndex()];
    const theme = view.themes[choice];
    const legend = offlineLegend(theme);
    const values = offline.choices.values[choice];
    const texts = offline.choices.texts[choice];
    let points = 0;
    const areas = view.areas.map((i, j) => {
      const a = offline.areas[i];
      const rings = view.rings[j];
      for (const ring of rings) points += ring.length / 2;
      return {
        codes: a.codes, id: a.id, name: a.name, sub: a.sub, rings,
        value: texts[i] === undefined ? "" : texts[i],
        fill: legend ? classify(values[i], legend) : null,
      };
    });
    return {
      title: theme.title, subtitle: theme.subtitle, source: theme.source,
      legendTitle: theme.legendTitle, outline: theme.outline, outlineWidth: view.outlineWidth,
      background: view.background, borders: view.borders, borderWidth: view.borderWidth,
      graticule: view.graticule,
      labels: view.labels, scaleBar: view.scaleBar,
      legend: legend ? legend.rows : [], note: legend ? legend.note : "",
      extent: view.extent, areas, points,
      view: { zoom: view.zoom, level: view.level, rootName: view.rootName },
      parent: view.parent,
    };
  }

  // ---- loading ----

  function pixelsWanted() {
    const side = Math.max(pane.clientWidth, pane.clientHeight, 100);
    return Math.min(MAX_PIXELS, Math.round(side * (window.devicePixelRatio || 1) * user.k));
  }

  function showError(text) {
    $("error").textContent = text;
  }

  async function loadScene(keepView) {
    const number = ++requestNumber;
    document.body.dataset.state = "loading";
    const pixels = pixelsWanted();
    try {
      const next = offline ? offlineScene()
        : await getJson("api/scene", Object.assign(settingParams(),
          { px: pixels, ratio: Math.min(4, Math.max(1, Math.round(window.devicePixelRatio || 1))) }));
      if (number !== requestNumber) return;  // a later request has taken over
      scene = next;
      fetchedPixels = pixels;
      if (!keepView) user = { k: 1, x: 0, y: 0 };
      // Classes clicked away stay away while the legend is the same (a finer scene of it).
      const key = scene.legend.map((r) => r.range + r.color).join("|");
      if (key !== legendKey) hiddenRows.clear();
      legendKey = key;
      litRow = -1;
      showError("");
      draw();
      showLegend();
      syncControls();
      writeAddress();
    } catch (e) {
      if (number === requestNumber) {
        showError(e.message);
        // Nothing was drawn before: say so rather than go on loading.
        if (!scene) $("title").textContent = "The map could not be drawn";
      }
    }
    if (number === requestNumber) document.body.dataset.state = "ready";
  }

  // ---- drawing ----

  // Drawing coordinates to CSS pixels of the pane: the map fitted, then the user's zoom and
  // pan. Drawing y grows upward (negative below the top), the screen's downward.
  function transform() {
    const W = pane.clientWidth;
    const H = pane.clientHeight;
    const [x0, y0, x1, y1] = scene.extent.length ? scene.extent : [0, -1, 1, 0];
    const w = Math.max(1, x1 - x0);
    const h = Math.max(1, y1 - y0);
    const pad = 12;
    const s = Math.max(1e-9, Math.min((W - 2 * pad) / w, (H - 2 * pad) / h));
    const ox = (W - w * s) / 2;
    const oy = (H - h * s) / 2;
    return {
      a: s * user.k, d: -s * user.k,
      e: (ox - x0 * s) * user.k + user.x, f: (oy + y1 * s) * user.k + user.y,
    };
  }

  function toClient(x, y) {
    const m = transform();
    const r = pane.getBoundingClientRect();
    return { x: r.left + x * m.a + m.e, y: r.top + y * m.d + m.f };
  }

  function pathText(rings) {
    let d = "";
    for (const ring of rings) {
      for (let i = 0; i < ring.length; i += 2) d += (i ? "L" : "M") + ring[i] + " " + ring[i + 1];
      d += "Z";
    }
    return d;
  }

  // Open lines [x0, y0, x1, y1, ...] as path data.
  function linesText(lines) {
    let d = "";
    for (const line of lines) {
      for (let i = 0; i < line.length; i += 2) d += (i ? "L" : "M") + line[i] + " " + line[i + 1];
    }
    return d;
  }

  // The legend row of an area: the row of its colour (no data included), or -1.
  function rowOf(area) {
    if (!area.fill) return -1;
    return scene.legend.findIndex((r) => r.color.toLowerCase() === area.fill.toLowerCase());
  }

  // How an area is painted now: its fill unless its class was clicked away, and whether it is
  // dimmed because another legend row is pointed at.
  function paintOf(i) {
    const row = scene.rows[i];
    const fill = row >= 0 && hiddenRows.has(row) ? null : scene.areas[i].fill;
    return { fill, dim: litRow >= 0 && row !== litRow };
  }

  // The setting's width, or the page's own where it names none (a width below zero: a
  // picture's, by the areas' size on its page).
  function outlineWidth() {
    const width = scene.outlineWidth;
    return width === undefined || width === null || width < 0 ? OUTLINE_WIDTH : width;
  }

  // The labels over the map, in CSS pixels, with a halo of the page's colour so that they
  // read over dark and busy fills.
  function placeLabels(layer, t) {
    layer.replaceChildren(...(scene.labels || []).map((label) => {
      const text = document.createElementNS(SVG_NS, "text");
      text.setAttribute("x", String(label.x * t.a + t.e));
      text.setAttribute("y", String(label.y * t.d + t.f));
      text.textContent = label.text;
      return text;
    }));
  }

  // The greatest of 1, 2 or 5 times a power of ten that is at most `most`.
  function roundLength(most) {
    let power = Math.pow(10, Math.floor(Math.log10(most)));
    if (power * 10 <= most) power *= 10;  // log10 may land a hair off a power of ten
    if (power > most) power /= 10;
    for (const factor of [5, 2]) {
      if (factor * power <= most) return factor * power;
    }
    return power;
  }

  // "2,000 km", "0.5 mi".
  function lengthText(length, unit) {
    const digits = length >= 1
      ? String(Math.round(length)).replace(/\B(?=(\d{3})+(?!\d))/g, ",")
      : length.toFixed(Math.ceil(-Math.log10(length) - 1e-9));
    return digits + " " + unit;
  }

  // The scale bar in the pane's bottom left corner: the longest round length at most a
  // quarter of the pane wide at the scale drawn now, so that it follows the wheel's zoom.
  function placeScaleBar(t) {
    const box = $("scale-bar");
    const facts = scene.scaleBar;
    if (!facts || !(facts.kmPerUnit > 0) || !pane.clientWidth) {
      box.hidden = true;
      return;
    }
    const perPixel = facts.kmPerUnit / Math.abs(t.a) / (facts.unit === "mi" ? KM_PER_MILE : 1);
    const length = roundLength(BAR_SHARE * pane.clientWidth * perPixel);
    box.querySelector(".length").textContent = lengthText(length, facts.unit);
    box.querySelector(".bar").style.width = length / perPixel + "px";
    box.hidden = false;
  }

  function svgDrawing(m) {
    const svg = document.createElementNS(SVG_NS, "svg");
    svg.setAttribute("aria-hidden", "true");
    const group = document.createElementNS(SVG_NS, "g");
    group.setAttribute("stroke", scene.outline);
    group.setAttribute("stroke-width", String(outlineWidth()));
    group.setAttribute("stroke-linejoin", "round");
    group.setAttribute("fill-rule", "evenodd");
    const paths = scene.areas.map((area, i) => {
      const path = document.createElementNS(SVG_NS, "path");
      path.setAttribute("class", "area");
      path.setAttribute("d", pathText(area.rings));
      path.dataset.index = String(i);
      path.dataset.codes = area.codes;
      group.appendChild(path);
      return path;
    });
    // Over the fills and outlines, under the borders, labels and scale bar, as pictures lay
    // them.
    const graticule = document.createElementNS(SVG_NS, "path");
    graticule.setAttribute("class", "graticule");
    graticule.setAttribute("d", linesText(scene.graticule || []));
    graticule.setAttribute("fill", "none");
    graticule.setAttribute("stroke", GRATICULE_COLOR);
    graticule.setAttribute("stroke-width", String(GRATICULE_WIDTH));
    group.appendChild(graticule);
    const borders = document.createElementNS(SVG_NS, "path");
    borders.setAttribute("class", "border");
    borders.setAttribute("d", pathText(scene.borders || []));
    borders.setAttribute("fill", "none");
    borders.setAttribute("stroke-width", String(scene.borderWidth || 2));
    group.appendChild(borders);
    const labels = document.createElementNS(SVG_NS, "g");
    labels.setAttribute("class", "labels");
    svg.append(group, labels);
    mapBox.replaceChildren(svg);
    const repaint = () => paths.forEach((path, i) => {
      const paint = paintOf(i);
      path.setAttribute("fill", paint.fill || "none");
      path.classList.toggle("dim", paint.dim);
    });
    const place = (t) => {
      group.setAttribute("transform", `matrix(${t.a} 0 0 ${t.d} ${t.e} ${t.f})`);
      placeLabels(labels, t);
    };
    repaint();
    place(m);
    return {
      mode: "svg",
      shapes: paths.length,
      move: place,
      repaint,
      hit(clientX, clientY) {
        const target = document.elementFromPoint(clientX, clientY);
        return target && target.dataset && target.dataset.index !== undefined
          ? Number(target.dataset.index) : -1;
      },
      highlight(previous, next) {
        if (previous >= 0 && paths[previous]) paths[previous].classList.remove("hover");
        if (next >= 0 && paths[next]) {
          paths[next].classList.add("hover");
          group.insertBefore(paths[next], graticule);  // on top, so its whole outline shows
        }
      },
    };
  }

  function canvasDrawing(m) {
    const canvas = document.createElement("canvas");
    canvas.setAttribute("aria-hidden", "true");
    const overlay = document.createElementNS(SVG_NS, "svg");
    overlay.setAttribute("aria-hidden", "true");
    const labels = document.createElementNS(SVG_NS, "g");
    labels.setAttribute("class", "labels");
    overlay.appendChild(labels);
    mapBox.replaceChildren(canvas, overlay);
    const context = canvas.getContext("2d");
    const shapes = scene.areas.map((area) => {
      const path = new Path2D(pathText(area.rings));
      let minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
      for (const ring of area.rings) {
        for (let i = 0; i < ring.length; i += 2) {
          minX = Math.min(minX, ring[i]); maxX = Math.max(maxX, ring[i]);
          minY = Math.min(minY, ring[i + 1]); maxY = Math.max(maxY, ring[i + 1]);
        }
      }
      return { path, minX, minY, maxX, maxY };
    });
    const graticule = new Path2D(linesText(scene.graticule || []));
    const borders = new Path2D(pathText(scene.borders || []));
    let t = m;
    let highlighted = -1;
    let pending = false;
    const ratio = () => window.devicePixelRatio || 1;
    const paint = () => {
      pending = false;
      const r = ratio();
      const W = Math.round(pane.clientWidth * r);
      const H = Math.round(pane.clientHeight * r);
      if (canvas.width !== W || canvas.height !== H) {
        canvas.width = W;
        canvas.height = H;
      }
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.clearRect(0, 0, W, H);
      context.setTransform(t.a * r, 0, 0, t.d * r, t.e * r, t.f * r);
      context.lineJoin = "round";
      context.lineWidth = outlineWidth() / Math.abs(t.a);
      context.strokeStyle = scene.outline;
      scene.areas.forEach((area, i) => {
        const look = paintOf(i);
        context.globalAlpha = look.dim ? 0.25 : 1;
        if (look.fill) {
          context.fillStyle = look.fill;
          context.fill(shapes[i].path, "evenodd");
        }
        if (outlineWidth() > 0) context.stroke(shapes[i].path);
      });
      context.globalAlpha = 1;
      context.lineWidth = GRATICULE_WIDTH / Math.abs(t.a);
      context.strokeStyle = GRATICULE_COLOR;
      context.stroke(graticule);
      context.lineWidth = (scene.borderWidth || 2) / Math.abs(t.a);
      context.strokeStyle = scene.outline;
      context.stroke(borders);
      if (highlighted >= 0) {
        context.lineWidth = 2 / Math.abs(t.a);
        context.strokeStyle = "#000";
        context.stroke(shapes[highlighted].path);
      }
    };
    const schedule = () => {
      if (!pending) {
        pending = true;
        requestAnimationFrame(paint);
      }
    };
    paint();
    placeLabels(labels, t);
    return {
      mode: "canvas",
      shapes: shapes.length,
      move(next) {
        t = next;
        placeLabels(labels, t);
        schedule();
      },
      repaint: schedule,
      hit(clientX, clientY) {
        const rect = canvas.getBoundingClientRect();
        const sx = clientX - rect.left;
        const sy = clientY - rect.top;
        const x = (sx - t.e) / t.a;
        const y = (sy - t.f) / t.d;
        const r = ratio();
        context.setTransform(t.a * r, 0, 0, t.d * r, t.e * r, t.f * r);
        for (let i = shapes.length; i-- > 0;) {
          const s = shapes[i];
          if (x < s.minX || x > s.maxX || y < s.minY || y > s.maxY) continue;
          if (context.isPointInPath(s.path, sx * r, sy * r, "evenodd")) return i;
        }
        return -1;
      },
      highlight(previous, next) {
        highlighted = next;
        schedule();
      },
    };
  }

  function draw() {
    const started = performance.now();
    const forced = offline ? null : new URLSearchParams(location.search).get("drawing");
    const large = scene.areas.length > CANVAS_AREAS || scene.points > CANVAS_POINTS;
    const mode = forced === "svg" || forced === "canvas" ? forced : large ? "canvas" : "svg";
    hovered = -1;
    tapped = -1;
    hideTip();
    scene.rows = scene.areas.map(rowOf);
    if (document.body.classList.contains("embed") && scene.extent.length) {
      // As wide as the container, as high as the map's shape asks.
      const [x0, y0, x1, y1] = scene.extent;
      pane.style.aspectRatio = `${Math.max(1, x1 - x0)} / ${Math.max(1, y1 - y0)}`;
    }
    pane.style.background = scene.background || "";
    drawing = mode === "canvas" ? canvasDrawing(transform()) : svgDrawing(transform());
    placeScaleBar(transform());
    mapBox.dataset.mode = drawing.mode;
    mapBox.dataset.shapes = String(drawing.shapes);
    $("title").textContent = scene.title;
    $("subtitle").textContent = scene.subtitle || "";
    $("subtitle").hidden = !scene.subtitle;
    $("source").textContent = scene.source || "";
    $("source").hidden = !scene.source;
    pane.setAttribute("aria-label", `map: ${scene.title}` +
      (scene.view.zoom ? `, zoomed into ${scene.view.rootName}` : ""));
    document.title = scene.title;
    requestAnimationFrame(() => {
      // The mark's time since the page began to load is what a user waits for the map.
      performance.mark("vumamap-drawn");
      const ms = Math.round(performance.now() - started);
      const facts = `${scene.areas.length} areas, ${scene.points} points, ` +
        `drawn as ${drawing.mode} in ${ms} ms`;
      // For whoever builds the page, not for its readers: the console, and a line shown only
      // when the address asks for details.
      console.info("vumamap: " + facts);
      $("status").textContent = facts;
      document.body.dataset.drawnMs = String(ms);
    });
  }

  function moveView() {
    if (drawing) drawing.move(transform());
    if (scene) placeScaleBar(transform());
    hideTip();
  }

  // ---- the legend and the controls ----

  // The legend as a list of buttons: pointing at or focusing a row lights its areas and dims
  // the others; a click (or Enter, or Space) hides its class or shows it again.
  function showLegend() {
    $("legend-title").textContent = scene.legendTitle;
    $("note").textContent = scene.note || "";
    const items = scene.legend.map((row, i) => {
      const item = document.createElement("li");
      const button = document.createElement("button");
      button.type = "button";
      button.className = "row";
      button.dataset.row = String(i);
      button.setAttribute("aria-pressed", String(!hiddenRows.has(i)));
      const swatch = document.createElement("span");
      swatch.className = "swatch";
      swatch.style.background = row.color;
      const range = document.createElement("span");
      range.className = "range";
      range.textContent = row.range;
      const count = document.createElement("span");
      count.className = "count";
      count.textContent = String(row.count);
      count.setAttribute("aria-label", `${row.count} ${row.count === 1 ? "area" : "areas"}`);
      button.append(swatch, range, count);
      button.title = hiddenRows.has(i) ? "Show this class again" : "Hide this class";
      item.appendChild(button);
      item.classList.toggle("off", hiddenRows.has(i));
      return item;
    });
    $("legend").replaceChildren(...items);
  }

  function lightRow(row) {
    if (row === litRow) return;
    litRow = row;
    for (const item of $("legend").children) {
      item.classList.toggle("lit", Number(item.firstChild.dataset.row) === row);
    }
    if (drawing) drawing.repaint();
  }

  function toggleRow(row) {
    if (hiddenRows.has(row)) hiddenRows.delete(row); else hiddenRows.add(row);
    showLegend();
    lightRow(-1);
    if (drawing) drawing.repaint();
  }

  // The legend row of the area pointed at, marked.
  function markRow(index) {
    const row = index >= 0 ? scene.rows[index] : -1;
    for (const item of $("legend").children) {
      item.classList.toggle("current", Number(item.firstChild.dataset.row) === row);
    }
  }

  const legendList = $("legend");
  const rowOfEvent = (event) => {
    const button = event.target.closest && event.target.closest("button.row");
    return button ? Number(button.dataset.row) : -1;
  };
  legendList.addEventListener("pointerover", (event) => lightRow(rowOfEvent(event)));
  legendList.addEventListener("pointerleave", () => lightRow(-1));
  legendList.addEventListener("focusin", (event) => lightRow(rowOfEvent(event)));
  legendList.addEventListener("focusout", () => lightRow(-1));
  legendList.addEventListener("click", (event) => {
    const row = rowOfEvent(event);
    if (row < 0) return;
    toggleRow(row);
    const again = legendList.querySelector(`button[data-row="${row}"]`);
    if (again) again.focus();
  });

  function fillSelect(select, options) {
    select.replaceChildren(...options.map(([value, text]) => {
      const option = document.createElement("option");
      option.value = value;
      option.textContent = text;
      return option;
    }));
  }

  function setupControls() {
    const intervals = [];
    for (let n = 1; n <= facts.maxIntervals; n++) intervals.push([String(n), String(n)]);
    fillSelect($("intervals"), intervals);
    if (offline) {
      fillSelect($("var"), offline.choices.labels.map((label, i) => [String(i), label]));
      for (const element of document.querySelectorAll(".live")) element.hidden = true;
      $("offline-note").hidden = false;
      return;
    }
    fillSelect($("var"), facts.variables.map((name) => [name, name]));
    fillSelect($("var2"), [["", "none"]].concat(facts.variables.map((name) => [name, name])));
    fillSelect($("calc"), [["", "none"]].concat(facts.calcs.map((c) => [c.word, c.name])));
    fillSelect($("method"), facts.methods.map((m) => [m.name, `${m.name}: ${m.description}`]));
    fillSelect($("scheme"), facts.schemes.map((name, i) => [String(i), `${i}: ${name}`]));
    fillSelect($("palette"), [["", "none (the scheme)"]].concat(
      facts.palettes.map((p) => [p.name, `${p.name} (${p.kind})`])));
    fillSelect($("level"), [["", `default (${facts.defaultLevel})`]].concat(
      facts.levels.map((l) => [String(l.level), `${l.level}: ${l.name} (${l.areas})`])));
    if (!facts.hasData) {
      for (const id of ["var", "intervals"]) $(id).closest("label").hidden = true;
      for (const element of document.querySelectorAll(".live label")) {
        if (!element.contains($("level"))) element.hidden = true;
      }
    }
  }

  function syncControls() {
    if (offline) {
      $("var").value = setting.choice || "0";
      const theme = offline.views[offlineViewIndex()].themes[Number(setting.choice || 0)];
      const counts = theme.legends.map((l) => String(l.intervals));
      for (const option of $("intervals").options) option.hidden = !counts.includes(option.value);
      const legend = offlineLegend(theme);
      $("intervals").value = legend ? String(legend.intervals) : "";
    } else {
      $("var").value = setting.var || (facts.variables[0] || "");
      $("var2").value = setting.var2 || "";
      $("calc").value = setting.calc || "";
      $("method").value = setting.method || "counts";
      $("intervals").value = setting.intervals || String(intervalsAskedFor());
      $("bounds").value = setting.bounds || "";
      $("bounds").disabled = $("method").value !== "bounds";
      const method = facts.methods.find((m) => m.name === $("method").value);
      $("intervals").disabled = method ? !method.takesClasses : false;
      $("sd-step").value = setting["sd-step"] || "";
      $("sd-step").disabled = !method || !method.params.includes("sd-step");
      $("scheme").value = setting.scheme || "1";
      // The palette drawn: the setting's, or the default the server completed it with.
      $("palette").value = setting.palette || scene.palette || "";
      $("scheme").disabled = $("palette").value !== "";
      $("center").value = setting.center || "";
      $("colors").value = setting.colors || "";
      $("no-data-color").value = setting["no-data-color"] || "";
      $("reverse").checked = setting.reverse === "1";
      $("level").value = setting.level || "";
    }
    $("zoom-out").disabled = offline ? scene.parent === null : !scene.view.zoom;
  }

  // The interval count the setting asks for when it names none: as many as its own colours or
  // one more than its breaks, else five. (The legend may show fewer rows.)
  function intervalsAskedFor() {
    const count = (text) => text.split(",").length;
    if (setting.colors) return count(setting.colors);
    if (setting.method === "bounds" && setting.bounds) return count(setting.bounds) + 1;
    return 5;
  }

  function readControls(changed) {
    if (offline) {
      if (changed === "var") setting.choice = $("var").value;
      if (changed === "intervals") setting.intervals = $("intervals").value;
      return;
    }
    const text = (id) => $(id).value.trim();
    setting.var = text("var");
    setting.var2 = text("var2");
    setting.calc = text("calc");
    setting.method = text("method");
    setting.bounds = setting.method === "bounds" ? text("bounds") : "";
    const method = facts.methods.find((m) => m.name === setting.method);
    setting["sd-step"] = method && method.params.includes("sd-step") ? text("sd-step") : "";
    // The palette and scheme menus may show a default; only a choice in them is the user's.
    // "none" asks for the scheme, which then replaces the default palette, even scheme 1.
    if (changed === "palette") {
      setting.palette = text("palette");
      setting.scheme = setting.palette ? "" : text("scheme");
    }
    if (changed === "scheme") setting.scheme = text("scheme");
    setting.center = text("center");
    setting.colors = text("colors");
    setting["no-data-color"] = text("no-data-color");
    setting.reverse = $("reverse").checked ? "1" : "";
    if (changed === "intervals" || setting.intervals) setting.intervals = text("intervals");
    if (changed === "level") setting.level = text("level");
    if (setting.method === "counts") delete setting.method;
  }

  // ---- zooming by level ----

  async function zoomInto(index) {
    const area = scene.areas[index];
    if (!area || !area.sub) return;
    if (offline) {
      const target = offline.views.find((v) => v.zoomTo && v.zoom === area.codes);
      if (!target) return;
      setting.zoom = target.zoom;
      setting.level = String(target.level);
      return loadScene(false);
    }
    try {
      const answer = await getJson("api/zoom", Object.assign(settingParams(), { in: area.codes }));
      if (!answer.changed) return;
      setting.zoom = answer.view.zoom;
      setting.level = String(answer.view.level);
      await loadScene(false);
    } catch (e) {
      showError(e.message);
    }
  }

  async function zoomOut() {
    if (offline) {
      if (scene.parent === null || scene.parent === undefined) return;
      const target = offline.views.find((v) => v.zoomTo && v.zoom === scene.parent);
      if (!target) return;
      if (target.zoom) setting.zoom = target.zoom; else delete setting.zoom;
      setting.level = String(target.level);
      return loadScene(false);
    }
    try {
      const answer = await getJson("api/zoom", Object.assign(settingParams(), { out: 1 }));
      if (!answer.changed) return;
      if (answer.view.zoom) setting.zoom = answer.view.zoom; else delete setting.zoom;
      setting.level = String(answer.view.level);
      await loadScene(false);
    } catch (e) {
      showError(e.message);
    }
  }

  // ---- pointing, the wheel and dragging ----

  function hideTip() {
    tip.hidden = true;
  }

  function point(event) {
    const index = drawing ? drawing.hit(event.clientX, event.clientY) : -1;
    if (index !== hovered) {
      drawing.highlight(hovered, index);
      hovered = index;
      markRow(index);
    }
    if (index < 0) {
      hideTip();
      return;
    }
    const area = scene.areas[index];
    tip.textContent = `${area.name} (${area.id || area.codes})` + (facts.hasData ? `: ${area.value}` : "");
    tip.hidden = false;
    const rect = pane.getBoundingClientRect();
    const x = event.clientX - rect.left;
    const y = event.clientY - rect.top;
    const left = Math.min(x + 14, rect.width - tip.offsetWidth - 4);
    tip.style.left = Math.max(4, left) + "px";
    tip.style.top = (y + 18 + tip.offsetHeight > rect.height ? y - tip.offsetHeight - 8 : y + 18) + "px";
  }

  let drag = null;
  let refineTimer = 0;

  // A finer scene once the wheel has zoomed far past the resolution fetched.
  function refineLater() {
    if (offline) return;
    clearTimeout(refineTimer);
    refineTimer = setTimeout(() => {
      if (pixelsWanted() > fetchedPixels * 1.5 && fetchedPixels < MAX_PIXELS) loadScene(true);
    }, 400);
  }

  pane.addEventListener("pointerdown", (event) => {
    if (event.button !== 0) return;
    drag = { x: event.clientX, y: event.clientY, ux: user.x, uy: user.y, moved: false };
    pane.setPointerCapture(event.pointerId);
  });
  pane.addEventListener("pointermove", (event) => {
    if (drag) {
      const dx = event.clientX - drag.x;
      const dy = event.clientY - drag.y;
      if (!drag.moved && Math.hypot(dx, dy) < 4) return;
      drag.moved = true;
      pane.classList.add("dragging");
      user.x = drag.ux + dx;
      user.y = drag.uy + dy;
      moveView();
      return;
    }
    if (scene) point(event);
  });
  pane.addEventListener("pointerup", (event) => {
    const wasDrag = drag && drag.moved;
    drag = null;
    pane.classList.remove("dragging");
    if (wasDrag || !scene) return;
    const index = drawing.hit(event.clientX, event.clientY);
    // A finger cannot point without touching: its first tap on an area shows the area's text,
    // a second one zooms into it.
    if (event.pointerType === "touch" && index !== tapped) {
      tapped = index;
      point(event);
      return;
    }
    if (index >= 0) zoomInto(index);
  });
  pane.addEventListener("pointerleave", () => {
    if (!drag) hideTip();
  });
  pane.addEventListener("wheel", (event) => {
    event.preventDefault();
    if (!scene) return;
    const rect = pane.getBoundingClientRect();
    const px = event.clientX - rect.left;
    const py = event.clientY - rect.top;
    const k = Math.min(256, Math.max(0.25, user.k * Math.exp(-event.deltaY * 0.002)));
    user.x = px - (px - user.x) * (k / user.k);
    user.y = py - (py - user.y) * (k / user.k);
    user.k = k;
    moveView();
    refineLater();
  }, { passive: false });

  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && scene) zoomOut();
  });
  // The map by keyboard, once it has the focus: arrows move it, + and - zoom it, 0 fits it.
  pane.addEventListener("keydown", (event) => {
    if (!scene) return;
    const step = 40;
    const moves = { ArrowLeft: [step, 0], ArrowRight: [-step, 0], ArrowUp: [0, step],
      ArrowDown: [0, -step] };
    if (moves[event.key]) {
      user.x += moves[event.key][0];
      user.y += moves[event.key][1];
    } else if (event.key === "+" || event.key === "=" || event.key === "-") {
      const k = Math.min(256, Math.max(0.25, user.k * (event.key === "-" ? 1 / 1.5 : 1.5)));
      const cx = pane.clientWidth / 2;
      const cy = pane.clientHeight / 2;
      user.x = cx - (cx - user.x) * (k / user.k);
      user.y = cy - (cy - user.y) * (k / user.k);
      user.k = k;
      refineLater();
    } else if (event.key === "0") {
      user = { k: 1, x: 0, y: 0 };
    } else {
      return;
    }
    event.preventDefault();
    moveView();
  });
  $("zoom-out").addEventListener("click", zoomOut);
  $("fit").addEventListener("click", () => {
    user = { k: 1, x: 0, y: 0 };
    moveView();
  });
  $("controls").addEventListener("change", (event) => {
    readControls(event.target.id);
    loadScene(true);
  });
  $("controls").addEventListener("submit", (event) => event.preventDefault());
  window.addEventListener("resize", () => {
    if (scene) moveView();
  });

  // For scripts that drive the page: where a drawing point is on the screen, and the scene
  // drawn.
  window.vumamapViewer = { toClient, scene: () => scene };

  async function start() {
    if (offline && offline.embed) document.body.classList.add("embed");
    const asked = new URLSearchParams(offline ? location.hash.slice(1) : location.search.slice(1));
    $("status").hidden = !asked.has("details");
    try {
      facts = offline ? offline.facts : await getJson("api/facts");
      PARTS = facts.parts;
      readAddress();
    } catch (e) {
      $("title").textContent = "The map could not be loaded";
      showError(e.message);
      document.body.dataset.state = "failed";
      return;
    }
    setupControls();
    await loadScene(false);
  }

  start();
})();
