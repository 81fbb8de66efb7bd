// The picture page's body: the current page of pictures as a grid of thumbnails. While it answers
// the query below, the module calls aP(position, path, name, size, columns) for every picture.
// A right click on a picture opens the application's picture menu.
function fileUrl(path) {
  return 'file://' + String(path).split('/').map(encodeURIComponent).join('/');
}

(function () {
  var cells = [];
  var cols = 1;
  window.aP = function (pos, path, name, size, columns) {
    cells[pos | 0] = [qS(path), qS(name), qS(size)];
    cols = (columns | 0) || 1;
  };
  external(0, 0);
  var h = '<style>table.grid{border-collapse:separate;border-spacing:5px;margin:6px 14px}' +
    'td.pic{width:120px;height:120px;padding:0;vertical-align:top;text-align:center}' +
    'div.thumb{width:118px;height:88px;border:1px solid #c9d4e2;background:#fff;display:flex;align-items:center;justify-content:center}' +
    'div.thumb img{max-width:114px;max-height:84px;image-rendering:auto}' +
    'div.name{margin-top:3px;width:120px;overflow:hidden;white-space:nowrap;text-overflow:ellipsis}' +
    'div.size{color:#7a8796}</style>';
  if (!cells.length) {
    document.write(h);
    return;
  }
  h += '<table class="grid" id="g0">';
  for (var k = 0; k < cells.length; k++) {
    var c = cells[k];
    if (!c) continue;
    if (k % cols === 0) h += (k ? '</tr>' : '') + '<tr>';
    h += '<td class="pic" id="p' + k + '"><div class="thumb"><img src="' + esc(fileUrl(c[0])) + '" alt="" title="' +
      esc(c[1]) + '"></div><div class="name" title="' + esc(c[1]) + '">' + esc(c[1]) + '</div><div class="size">' +
      esc(c[2]) + '</div></td>';
  }
  document.write(h + '</tr></table>');
})();
