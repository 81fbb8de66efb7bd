// Body of the information page, sub-page 3: the connection device. Group 3: item 0 the chosen
// device (3 to 10 a serial port, else infrared, -1 none yet), item n the state of COM<n> (0 free,
// 1 in use, -1 absent, 2 a paired Bluetooth phone), 100 + n its device path, 200 + n what is behind
// it; item 300 the number of paired Bluetooth phones, 301 + 3i, 302 + 3i, 303 + 3i phone i's name,
// address and whether it is connected. The form sends "device", "COM" and the edited paths
// "port<n>" with the link "settings". "使用" puts "bluetooth:<address>" into the chosen port's path.
(function () {
  var ask = [[3, 0]];
  for (var p = 3; p <= 10; p++) ask.push([3, p], [3, 100 + p], [3, 200 + p]);
  var v = qB(ask);
  var device = v[0];
  var serial = device >= 3 && device <= 10;
  var states = { "0": "可用", "1": "被占用", "-1": "不存在", "2": "已配对" };
  var phoneCount = qB([[3, 300]])[0] || 0;
  var phoneAsk = [];
  for (var i = 0; i < phoneCount; i++) phoneAsk.push([3, 301 + 3 * i], [3, 302 + 3 * i], [3, 303 + 3 * i]);
  var phones = phoneCount ? qB(phoneAsk) : [];
  var h = '<style>div.info{padding:14px 18px}table.info{border-collapse:collapse;margin:6px 0 10px}table.info th{text-align:left;font-weight:normal;color:#4a5a6c;padding:3px 18px 3px 0;white-space:nowrap}table.info td{padding:3px 12px 3px 0;white-space:nowrap}table.info td img{vertical-align:middle}tr.gap td{height:8px}td.clock{font-family:monospace;font-size:10pt}input.path{width:230px;font:9pt monospace}td.s1{color:#b05a00}td.s-1{color:#98a2ad}a.button{display:inline-block;padding:3px 12px;border:1px solid #9fb2c9;border-radius:2px;background:linear-gradient(#fff,#e7edf5);color:#1a3d66}label.mode{line-height:1.9}p.hint{color:#4a5a6c;max-width:560px;line-height:1.5}h4.bt{font-weight:normal;color:#1a3d66;margin:12px 0 2px}td.addr{font:9pt monospace}</style>' + '<div class="info">';
  h += '<label class="mode"><input type="radio" name="device" value="0"' + (serial ? '' : ' checked') +
    '>红外线</label><br>';
  h += '<label class="mode"><input type="radio" name="device" value="1"' + (serial ? ' checked' : '') +
    '>串口 (蓝牙串口或数据线)</label>';
  h += '<h4 class="bt">已配对的蓝牙手机</h4><table class="info" id="phones" cellspacing="0" cellpadding="0">';
  if (!phoneCount)
    h += '<tr><td>没有已配对的手机。请先在系统的蓝牙设置中与手机配对，再回到这里。</td></tr>';
  for (var j = 0; j < phoneCount; j++) {
    var address = qS(phones[3 * j + 1]);
    h += '<tr><td>' + esc(qS(phones[3 * j])) + '</td><td class="addr">' + esc(address) + '</td><td>' +
      (phones[3 * j + 2] ? '已连接' : '') + '</td><td><a class="button use" href="#" data-address="' + esc(address) +
      '">使用</a></td></tr>';
  }
  h += '</table>';
  if (phoneCount)
    h += '<p class="hint">点“使用”把手机填入选中的串口 (未选时为 COM3)，再点“保存设置”。不需要 rfcomm，也不需要 root。</p>';
  h += '<h4 class="bt">串口</h4>';
  h += '<table class="info" id="info3" cellspacing="0" cellpadding="0">';
  h += '<tr><th></th><th>端口</th><th>设备</th><th>状态</th></tr>';
  for (var n = 3, k = 1; n <= 10; n++, k += 3) {
    var state = v[k], kind = qS(v[k + 2]);
    h += '<tr><td><input type="radio" name="COM" id="com' + n + '" value="COM' + n + '"' +
      (device == n ? ' checked' : '') + '></td><td>COM' + n + '</td><td><input class="path" name="port' + n +
      '" value="' + esc(v[k + 1]) + '"></td><td class="s' + state + '">' + (states[String(state)] || '') +
      (kind ? ' (' + esc(kind) + ')' : '') + '</td></tr>';
  }
  h += '</table><p><a class="button" id="save" href="app://info/settings">保存设置</a>' +
    '&nbsp;&nbsp;<a class="button" id="connect" href="app://info/connect">连接手机</a></p>' +
    '<p class="hint" id="baud">串口以 115200 波特率打开；蓝牙串口和 USB 数据线 (ttyACM) 不受波特率影响。' +
    '需要其它波特率的串口数据线，请在配置文件的 Settings 节中设置 BaudRate (例如 BaudRate=9600)。</p></div>';
  document.write(h);
  // "使用": the phone goes into the chosen serial port (COM3 when none is chosen yet), to be saved.
  var uses = document.querySelectorAll('a.use');
  for (var u = 0; u < uses.length; u++) {
    uses[u].onclick = function () {
      var chosen = document.querySelector('input[name=COM]:checked');
      var n = chosen ? chosen.value.substring(3) : '3';
      document.getElementById('com' + n).checked = true;
      document.querySelector('input[name=device][value="1"]').checked = true;
      document.querySelector('input[name=port' + n + ']').value = 'bluetooth:' + this.getAttribute('data-address');
      return false;
    };
  }
})();
