// Body of the information page, sub-page 0: what the phone says about itself. The values come
// from the value query, group 0: texts (escaped by html) and the bar pictures as markup.
(function () {
  var rows = [
    ["厂商", 0], ["型号", 1], ["软件版本", 2], ["软件日期", 3], ["硬件版本", 4], ["序列号", 5],
    null,
    ["电池", 6], ["信号", 7],
    null,
    ["电话簿", 8], ["日程", 9], ["手机短信", 10], ["SIM卡短信", 102],
    null,
    ["短信中心", 101], ["IMSI", 100]
  ];
  var ask = [];
  for (var k = 0; k < rows.length; k++) if (rows[k]) ask.push([0, rows[k][1]]);
  var values = qB(ask), n = 0;
  var h = '<style>div.info{padding:14px 18px}table.info{border-collapse:collapse;margin:6px 0 10px}table.info th{text-align:left;font-weight:normal;color:#4a5a6c;padding:3px 18px 3px 0;white-space:nowrap}table.info td{padding:3px 12px 3px 0;white-space:nowrap}table.info td img{vertical-align:middle}tr.gap td{height:8px}td.clock{font-family:monospace;font-size:10pt}input.path{width:190px;font:9pt monospace}td.s1{color:#b05a00}td.s-1{color:#98a2ad}a.button{display:inline-block;padding:3px 12px;border:1px solid #9fb2c9;border-radius:2px;background:linear-gradient(#fff,#e7edf5);color:#1a3d66}label.mode{line-height:1.9}</style>' + '<div class="info"><table class="info" id="info0" cellspacing="0" cellpadding="0">';
  for (var i = 0; i < rows.length; i++) {
    if (!rows[i]) { h += '<tr class="gap"><td colspan="2"></td></tr>'; continue; }
    h += '<tr><th>' + rows[i][0] + '</th><td id="v' + rows[i][1] + '">' + html(values[n++]) + '</td></tr>';
  }
  h += '</table><p><a class="button" id="connect" href="app://info/connect">连接手机并读取</a></p></div>';
  document.write(h);
})();
