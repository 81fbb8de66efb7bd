// Body of the e-book page: the module adds its statistics rows (label, value; markup it made, its
// outside text escaped) through aR while it answers the value query of group 0; they are shown as one table.
(function () {
  var rows = [];
  window.bodyAddRow = function (label, value) { rows.push([html(label), html(value)]); };
  external(0, 0);
  var h = '<style>div.book{padding:14px 18px}table.book{border-collapse:collapse}' +
    'table.book th{text-align:left;font-weight:normal;color:#4a5a6c;padding:4px 18px 4px 0;vertical-align:top;white-space:nowrap}' +
    'table.book td{padding:4px 12px 4px 0;word-break:break-all}table.book a{color:#1a3d66;font-weight:bold}' +
    'td.preview{color:#333;background:#f6f8fb;border:1px solid #dde4ee;padding:6px 8px}</style>' +
    '<div class="book"><table class="book" id="stats" cellspacing="0" cellpadding="0">';
  for (var k = 0; k < rows.length; k++) {
    var label = rows[k][0], value = rows[k][1];
    h += '<tr><th>' + label + '</th><td' + (label === '内容' ? ' class="preview"' : '') + '>' + value + '</td></tr>';
  }
  document.write(h + '</table></div>');
})();
