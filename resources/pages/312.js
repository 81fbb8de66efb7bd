// The navigation bar's script: the page entries, the tune player cell, and link posting.
var V = 'nav';

// Key, text and picture of every entry, in the bar's order.
var ENTRIES = [
  ['info', '手机信息', 320],
  ['sms', '短消息', 324],
  ['card', '通讯录', 325],
  ['logo', '图片', 322],
  ['ringtone', '铃声', 323],
  ['book', '电子书', 326],
  ['help', '帮助', 321]
];

function nE() {
  var h = '';
  for (var k = 0; k < ENTRIES.length; k++) {
    var e = ENTRIES[k];
    h += '<a class="entry" id="e' + e[0] + '" href="app://' + e[0] + '/"><img src="' + e[2] + '" alt="">' + e[1] + '</a>';
  }
  document.write(h);
}

function mark(key) {
  for (var k = 0; k < ENTRIES.length; k++) {
    var a = document.getElementById('e' + ENTRIES[k][0]);
    if (a) a.className = 'entry' + (ENTRIES[k][0] === key ? ' sel' : '');
  }
}

// Marks the entry of the page now shown (the application calls it after every request as well).
function cK() {
  var x = new XMLHttpRequest();
  try {
    x.open('GET', 'q?v=nav&g=-3&i=0', false);
    x.send(null);
    mark(JSON.parse(x.responseText).v);
  } catch (e) {}
}
window.addEventListener('load', cK);

function postLink(url) {
  var x = new XMLHttpRequest();
  x.open('GET', 'link?v=' + V + '&u=' + encodeURIComponent(url) + '&f=', true);
  x.send(null);
}

document.addEventListener('click', function (ev) {
  var a = ev.target;
  while (a && a.nodeName !== 'A') a = a.parentNode;
  if (!a || !a.getAttribute('href')) return;
  var href = a.getAttribute('href');
  var scheme = href.split(':')[0].toLowerCase();
  if (scheme !== 'app' && scheme !== 'upload') return;
  ev.preventDefault();
  postLink(href);
}, true);

// Plays a tune (address, name) and shows its name at the bottom of the bar; a click on the name
// plays it again. The application's player stops the tune before.
function pS(url, name) {
  var c = document.getElementById('i0');
  if (c) c.innerHTML = '';
  if (!url) return;
  var x = new XMLHttpRequest();
  x.open('GET', 'tune?v=nav&u=' + encodeURIComponent(url), true);
  x.send(null);
  if (!c) return;
  var s = document.createElement('a');
  s.className = 'tune';
  s.href = 'javascript:void(0)';
  s.title = '再播放一次';
  s.textContent = '\u266B ' + name;
  s.onclick = function () { pS(url, name); return false; };
  c.appendChild(s);
}
