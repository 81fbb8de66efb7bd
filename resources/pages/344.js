// Body of the information page, sub-page 1: the battery report (group 1). Items 100 to 102
// describe charging and are empty while the phone does not charge.
(function () {
  var rows = [
    ["电池类型", 1], ["电池电压", 0], ["剩余电量", 2], ["耗电电流", 3],
    ["电池温度", 4], ["手机温度", 5],
    null,
    ["充电状态", 100], ["充电电压", 101], ["充电电流", 102]
  ];
  var ask = [];
  for (var k = 0; k < rows.length; k++) if (rows[k]) ask.push([1, rows[k][1]]);
  var values = qB(ask), n = 0;
  var h = '<style>div.info{padding:14px 18px}table.info{border-collapse:collapse;margin:6px 0 10px}table.info th{text-align:left;font-weight:normal;color:#4a5a6c;padding:3px 18px 3px 0;white-space:nowrap}table.info td{padding:3px 12px 3px 0;white-space:nowrap}table.info td img{vertical-align:middle}tr.gap td{height:8px}td.clock{font-family:monospace;font-size:10pt}input.path{width:190px;font:9pt monospace}td.s1{color:#b05a00}td.s-1{color:#98a2ad}a.button{display:inline-block;padding:3px 12px;border:1px solid #9fb2c9;border-radius:2px;background:linear-gradient(#fff,#e7edf5);color:#1a3d66}label.mode{line-height:1.9}</style>' + '<div class="info"><table class="info" id="info1" cellspacing="0" cellpadding="0">';
  for (var i = 0; i < rows.length; i++) {
    if (!rows[i]) { h += '<tr class="gap"><td colspan="2"></td></tr>'; continue; }
    h += '<tr><th>' + rows[i][0] + '</th><td id="v' + rows[i][1] + '">' + html(values[n++]) + '</td></tr>';
  }
  h += '</table></div>';
  document.write(h);
})();
