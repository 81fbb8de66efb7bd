// The ringtone page's body: the current page of tunes. While it answers the query below, the
// module calls aR(position, path, name, size) for every tune; a click on a tune's name opens the
// application's tune menu (play, save, upload, remove).
(function () {
  var rows = [];
  window.bodyAddRow = function (pos, path, name, size) { rows[pos | 0] = [qS(path), qS(name), qS(size)]; };
  external(0, 0);
  function fileUrl(path) { return 'file://' + String(path).split('/').map(encodeURIComponent).join('/'); }
  var h = '<table class="list" id="l0" cellspacing="0"><colgroup><col style="width:4em"><col><col style="width:8em"></colgroup>' +
    '<tr class="h"><th>序号</th><th>铃声</th><th>大小</th></tr>';
  var first = 0;
  for (var k = 0; k < rows.length; k++) {
    var r = rows[k];
    if (!r) continue;
    h += '<tr class="' + (k % 2 ? 'c' : 'n') + '" id="r' + k + '"><td>' + (k + 1) + '</td><td><a class="tune" href="' +
      esc(fileUrl(r[0])) + '" title="' + esc(r[1]) + '">&#9835; ' + esc(r[1]) + '</a></td><td>' + esc(r[2]) + '</td></tr>';
  }
  document.write(h + '</table>');
})();
