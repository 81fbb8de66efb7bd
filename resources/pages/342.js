// The content page's script: asks the page module for everything it shows (the value query) and
// sends the page's links back with the form.
//
// Value query, answered by the application through a synchronous request to the page's own address:
//   external(group, item)         one value (a number, a text, a boolean, a Date or null)
//   qB([[g, i], [g, i], ...])     many values in one request, in order
//   qR(g0, g1, i0, i1)            rows g0..g1 of items i0..i1, as arrays of values
// The functions that the application calls while it answers run before the answer returns.
// Links: app:// and ie:// anchors are sent through "link" with the form's fields; a page script
// that wants to follow a link calls postLink(url, form). A plain navigation to app:// or ie://
// (location, window.open, a form's action) is refused by the application.
//
// Escaping: every value the application answers (and every text argument of a function it calls)
// is TEXT, however it looks. Only markup that a module built itself arrives marked, as {h: "..."}.
// Whatever goes into the page's HTML goes through html(v), which escapes text and passes the
// marked markup; qS(v) is for values used as data (keys, numbers, lists to split), never for HTML.

var V = 'main';

function qDate(v) {
  return (v && typeof v === 'object' && !(v instanceof Array) && v.d) ? new Date(v.d) : v;
}

function qAsk(params) {
  var x = new XMLHttpRequest();
  try {
    x.open('GET', 'q?v=' + V + '&' + params, false);
    x.send(null);
  } catch (e) { return null; }
  if (x.status !== 200 && x.status !== 0) return null;
  var a;
  try { a = JSON.parse(x.responseText); } catch (e) { return null; }
  if (a.c) {
    for (var k = 0; k < a.c.length; k++) {
      var f = window[a.c[k][0]];
      if (typeof f === 'function') f.apply(window, a.c[k].slice(1));
    }
  }
  return a.v;
}

window.external = function (g, i) {
  if (arguments.length !== 2) return undefined;
  return qDate(qAsk('g=' + (g | 0) + '&i=' + (i | 0)));
};

function qB(pairs) {
  var s = [];
  for (var k = 0; k < pairs.length; k++) s.push((pairs[k][0] | 0) + ',' + (pairs[k][1] | 0));
  var v = qAsk('b=' + s.join(';')) || [];
  for (var j = 0; j < v.length; j++) v[j] = qDate(v[j]);
  return v;
}

function qR(g0, g1, i0, i1) {
  if (g1 < g0) return [];
  var rows = qAsk('r=' + g0 + ',' + g1 + ',' + i0 + ',' + i1) || [];
  for (var r = 0; r < rows.length; r++)
    for (var c = 0; c < rows[r].length; c++) rows[r][c] = qDate(rows[r][c]);
  return rows;
}

function isMarkup(v) { return v !== null && typeof v === 'object' && typeof v.h === 'string'; }

function qS(v) { return v === null || v === undefined ? '' : isMarkup(v) ? v.h : String(v); }

// Text for an element's content or a quoted attribute value.
function esc(s) {
  return qS(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;')
    .replace(/'/g, '&#39;');
}

// A value as HTML: text escaped (line breaks kept), a module's own markup as it is.
function html(v) {
  return isMarkup(v) ? v.h : esc(v).replace(/\r\n|\r|\n/g, '<br>');
}

// ---- links ----

// The form's fields as a browser sends them: name=value joined by "&" (ticked check boxes only).
function formData(form) {
  var out = [];
  if (!form) return '';
  for (var k = 0; k < form.elements.length; k++) {
    var e = form.elements[k];
    if (!e.name || e.disabled) continue;
    if ((e.type === 'checkbox' || e.type === 'radio') && !e.checked) continue;
    if (e.type === 'button' || e.type === 'submit') continue;
    out.push(encodeURIComponent(e.name) + '=' + encodeURIComponent(e.type === 'checkbox' && !e.getAttribute('value') ? 'on' : e.value));
  }
  return out.join('&');
}

function postLink(url, form) {
  var x = new XMLHttpRequest();
  x.open('GET', 'link?v=' + V + '&u=' + encodeURIComponent(url) + '&f=' + encodeURIComponent(form), true);
  x.send(null);
}

document.addEventListener('click', function (ev) {
  var a = ev.target;
  while (a && a.nodeName !== 'A') a = a.parentNode;
  if (!a || !a.getAttribute('href')) return;
  var href = a.getAttribute('href');
  var scheme = href.split(':')[0].toLowerCase();
  if (scheme !== 'app' && scheme !== 'ie') return;
  ev.preventDefault();
  postLink(href, scheme === 'app' ? formData(document.getElementById('i2')) : '');
}, true);

// A middle click would open our links in a new window, where they do nothing.
document.addEventListener('auxclick', function (ev) {
  var a = ev.target;
  while (a && a.nodeName !== 'A') a = a.parentNode;
  if (a && /^(app|ie):/i.test(a.getAttribute('href') || '')) ev.preventDefault();
}, true);

function sF() {
  var s = document.getElementById('s0');
  postLink('app://' + K + '/search', 's=' + encodeURIComponent(s ? s.value : ''));
  return false;
}

// ---- the page ----

var K = '';        // key of the current module
var H = [];        // column headings
var W = [];        // column widths
var ids = [];      // item identifier of every listed row, in display order

var HD = null;     // the page's head: key, title and sub-page names, sub-page, commands, body script
var HB = null;     // the body script that came with the page: {n: number, t: text}

// The head's values: usually served with the page (HD set in its head), else asked in one request
// for the page's first use (they are the module's state, read in the order the head shows them).
function qHead(k) {
  if (!HD) HD = qB([[-3, 0], [-10, 0], [-2, 0], [-11, 0], [-15, 0]]);
  return HD[k];
}

function gT() {
  K = qS(qHead(0)).replace(/[^A-Za-z0-9_]/g, '');
  var t = qS(qHead(1)).split('\n');
  document.write(esc(t[0]));
  document.title = t[0];
}

function cP() {
  var t = qS(qHead(1)).split('\n');
  var cur = qHead(2) | 0;
  var h = '';
  for (var k = 1; k < t.length; k++)
    h += '<a class="tab' + (k - 1 === cur ? ' sel' : '') + '" href="app://' + K + '/index=' + (k - 1) + '">' + esc(t[k]) + '</a>';
  document.write(h);
}

function cM() {
  var v = qHead(3), m = qS(v);
  if (!m) return;
  var items = m.split('\n');
  var h = '', n = 0;
  for (var k = 0; k < items.length; k++) {
    var e = items[k];
    if (e === '') { h += '<span class="sep"></span>'; continue; }
    if (e === 'search') {
      h += '<span class="find"><input class="search" id="s0" onkeydown="if(event.keyCode==13){return sF();}" value="' +
           esc(external(-18, 0)) + '"> <a class="cmd" href="javascript:void(0)" onclick="return sF()">查找</a></span>';
      continue;
    }
    // A module may give its commands as markup: the help page closes this link at once to open its own.
    h += '<a class="cmd" href="app://' + K + '/menu=' + n + '">' + (isMarkup(v) ? e : esc(e)) + '</a>';
    n++;
  }
  document.write(h);
}

function cT() {
  var body = qHead(4);
  if (body) {
    // Run where a script element of its own would run: at this point of the page, as a global script.
    if (HB && HB.n === (body | 0)) (0, eval)(HB.t);
    else document.write('<script src="' + (body | 0) + '"><\/script>');
    return;
  }
  var heads = qS(external(-12, 0));
  if (!heads) return;
  H = heads.split('\n');
  var pairs = [];
  for (var k = 0; k < H.length; k++) pairs.push([-13, k]);
  pairs.push([-4, 0], [-5, 0], [-1, 0]);
  var v = qB(pairs);
  W = v.slice(0, H.length);
  var sortCol = v[H.length] | 0, asc = v[H.length + 1] | 0, count = v[H.length + 2] | 0;
  // The heading and every block of rows are tables of their own with the same columns, so that
  // the engine lays out only the blocks in sight (a long list stays quick to show).
  var cols = '<colgroup>';
  for (var c = 0; c < H.length; c++) cols += colTag(W[c] | 0);
  cols += '</colgroup>';
  var h = '<div id="l0"><table class="list" cellspacing="0">' + cols + '<tr class="h">';
  for (var c2 = 0; c2 < H.length; c2++) {
    if (H[c2] === 'checkbox') h += '<th><input type="checkbox" onclick="cA(this.checked)"></th>';
    else if (H[c2] === 'collapse') h += '<th><a href="app://' + K + '/collapses">&#9662;</a></th>';
    else h += '<th><a href="app://' + K + '/sort=' + c2 + '">' + esc(H[c2]) +
              (c2 === sortCol ? (asc ? ' &#9650;' : ' &#9660;') : '') + '</a></th>';
  }
  h += '</tr></table>';
  COLS = cols;
  var rows = qR(0, count - 1, -2, H.length - 1);
  ids = [];
  for (var r = 0; r < rows.length; r++) {
    if (r % BLOCK === 0) h += (r ? '</table></div>' : '') + '<div class="block"><table class="list" cellspacing="0">' + cols;
    ids.push(rowId(rows[r], r));
    h += rowHtml(rows[r], ids[r], r);
  }
  if (rows.length) h += '</table></div>';
  document.write(h + '</div><script>lR()<\/script>');
}

// The list as one table to whoever looks at it: l0.rows holds the heading and every row in order.
function lR() {
  var l = document.getElementById('l0');
  if (l) Object.defineProperty(l, 'rows', { get: function () { return l.querySelectorAll('tr'); } });
}

// A list column's width as the module gives it: pixels when positive; 0 takes a share of what is
// left; -1 is a narrow and -2 a wide column of its own (a wide layout scrolls sideways).
function colTag(w) {
  if (w > 0) return '<col style="width:' + w + 'px">';
  if (w < 0) return '<col style="width:' + (w === -1 ? 5 : 10) + 'em">';
  return '<col>';
}

var BLOCK = 50;    // rows per block
var COLS = '';     // the column widths every block repeats

// A row's identifier: the module's column -2, else the number of its edit= link, else its position.
function rowId(row, r) {
  if (row[0] !== null && row[0] !== undefined && row[0] !== '') return row[0] | 0;
  for (var c = 2; c < row.length; c++) {
    var m = /edit=(\d+)/.exec(qS(row[c]));
    if (m) return m[1] | 0;
  }
  return r;
}

function rowHtml(row, id, r) {
  var h = '<tr class="' + (r % 2 ? 'c' : 'n') + '" id="r' + id + '">';
  for (var c = 0; c < H.length; c++) {
    var cell = row[c + 2];
    if (H[c] === 'checkbox' || cell === 'checkbox') h += '<td><input type="checkbox" name="' + id + '"></td>';
    else h += '<td>' + html(cell) + '</td>';
  }
  return h + '</tr>';
}

// Ticks or clears every row.
function cA(on) {
  var f = document.getElementById('i2');
  for (var k = 0; k < f.elements.length; k++) {
    var e = f.elements[k];
    if (e.type === 'checkbox' && /^\d/.test(e.name)) e.checked = on;
  }
}

function sS() {
  var c = document.getElementById('i1');
  var t = html(external(-14, 0));
  if (c && c.innerHTML !== undefined && document.readyState === 'complete') c.innerHTML = t;
  else document.write(t);
}

// The table of the first block of rows (made when the list has none).
function firstBlock() {
  var l = document.getElementById('l0');
  if (!l) return null;
  var b = l.querySelector('div.block table');
  if (b) return b;
  var div = document.createElement('div');
  div.className = 'block';
  div.innerHTML = '<table class="list" cellspacing="0">' + COLS + '</table>';
  l.appendChild(div);
  return div.firstChild;
}

// Gives every row of the list its stripe by its position.
function reStripe() {
  var l = document.getElementById('l0');
  if (!l) return;
  var rows = l.querySelectorAll('div.block tr');
  for (var r = 0; r < rows.length; r++) rows[r].className = r % 2 ? 'c' : 'n';
}

// Removes the row of an item.
function dR(id) {
  var tr = document.getElementById('r' + id);
  if (tr) tr.parentNode.removeChild(tr);
  var k = ids.indexOf(id);
  if (k >= 0) ids.splice(k, 1);
  if (tr) reStripe();
}

// Adds a row: an item identifier and its position in the list (first when none is given), or
// texts for the body scripts' tables.
function aR() {
  var numeric = typeof arguments[0] === 'number' &&
      (arguments.length === 1 || (arguments.length === 2 && typeof arguments[1] === 'number'));
  var t = numeric ? firstBlock() : null;
  if (t) {
    var id = arguments[0];
    var at = arguments.length === 2 ? Math.max(0, Math.min(arguments[1] | 0, ids.length)) : 0;
    var row = qR(at, at, -2, H.length - 1)[0];
    if (!row) return;
    var tmp = document.createElement('tbody');
    tmp.innerHTML = rowHtml(row, id, at);
    var next = at < ids.length ? document.getElementById('r' + ids[at]) : null;
    if (next) {
      next.parentNode.insertBefore(tmp.firstChild, next);
    } else {
      var blocks = document.querySelectorAll('#l0 div.block table');
      var last = blocks.length ? blocks[blocks.length - 1] : t;
      var body = last.tBodies.length ? last.tBodies[last.tBodies.length - 1] : last;
      body.appendChild(tmp.firstChild);
    }
    ids.splice(at, 0, id);
    reStripe();
    return;
  }
  if (typeof window.bodyAddRow === 'function') window.bodyAddRow.apply(window, arguments);
}

// Shows an item's row again from the module's answers.
function uR(id) {
  var k = ids.indexOf(id);
  var tr = document.getElementById('r' + id);
  if (k < 0 || !tr) return;
  var row = qR(k, k, -2, H.length - 1)[0];
  if (!row) return;
  var tmp = document.createElement('tbody');
  tmp.innerHTML = rowHtml(row, id, k);
  tr.parentNode.replaceChild(tmp.firstChild, tr);
}
