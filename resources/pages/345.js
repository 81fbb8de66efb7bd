// Body of the information page, sub-page 2: the PC's, the phone's and the internet clocks
// (group 2, dates), asked again every second so that they run on, and the three ways of setting
// a clock. The chosen way is the form's first field, "mode".
(function () {
  function two(n) { return (n < 10 ? '0' : '') + n; }
  function show(v) {
    var d = v instanceof Date ? v : null;
    if (!d || isNaN(d.getTime())) return '&nbsp;';
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' +
      two(d.getHours()) + ':' + two(d.getMinutes()) + ':' + two(d.getSeconds());
  }
  var clocks = [["电脑时间", 0], ["手机时间", 1], ["Internet时间", 2]];
  var modes = [
    [1, "用Internet时间校准手机时间"],
    [2, "用Internet时间校准电脑时间"],
    [3, "用电脑时间校准手机时间"]
  ];
  function ask() { return qB([[2, 0], [2, 1], [2, 2]]); }
  var values = ask();
  var h = '<style>div.info{padding:14px 18px}table.info{border-collapse:collapse;margin:6px 0 10px}table.info th{text-align:left;font-weight:normal;color:#4a5a6c;padding:3px 18px 3px 0;white-space:nowrap}table.info td{padding:3px 12px 3px 0;white-space:nowrap}table.info td img{vertical-align:middle}tr.gap td{height:8px}td.clock{font-family:monospace;font-size:10pt}input.path{width:190px;font:9pt monospace}td.s1{color:#b05a00}td.s-1{color:#98a2ad}a.button{display:inline-block;padding:3px 12px;border:1px solid #9fb2c9;border-radius:2px;background:linear-gradient(#fff,#e7edf5);color:#1a3d66}label.mode{line-height:1.9}</style>' + '<div class="info">';
  for (var m = 0; m < modes.length; m++)
    h += '<label class="mode"><input type="radio" name="mode" id="mode' + modes[m][0] + '" value="' + modes[m][0] +
      '"' + (m == 0 ? ' checked' : '') + '>' + modes[m][1] + '</label><br>';
  h += '<table class="info" id="info2" cellspacing="0" cellpadding="0">';
  for (var i = 0; i < clocks.length; i++)
    h += '<tr><th>' + clocks[i][0] + '</th><td class="clock" id="c' + i + '">' + show(values[i]) + '</td></tr>';
  h += '</table><p><a class="button" id="sync" href="app://info/sync">同步时间</a></p></div>';
  document.write(h);
  setInterval(function () {
    var v = ask();
    for (var i = 0; i < clocks.length; i++) {
      var cell = document.getElementById('c' + i);
      if (cell) cell.innerHTML = show(v[i]);
    }
  }, 1000);
})();
