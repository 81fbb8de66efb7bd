'''xdg-desktop-portal Screenshot mock: answers every Screenshot call on the request object the
caller expects (its unique name and handle_token), with the picture given as the parameter "uri",
or with response 2 when there is none.'''

import dbus
import dbus.lowlevel
import dbus.service

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Screenshot'
SYSTEM_BUS = False


def Screenshot(self, parent_window, options, sender=None):
    token = str(options.get('handle_token', 't'))
    path = '/org/freedesktop/portal/desktop/request/' + sender[1:].replace('.', '_') + '/' + token
    self.call_log.append((0, 'Screenshot', [parent_window, options]))
    uri = self.picture_uri
    results = dbus.Dictionary({'uri': dbus.String(uri)} if uri else {}, signature='sv')
    signal = dbus.lowlevel.SignalMessage(path, 'org.freedesktop.portal.Request', 'Response')
    signal.append(dbus.UInt32(0 if uri else 2), results, signature='ua{sv}')
    # before the reply, as a quick portal may answer: the caller must listen before it calls
    self.connection.send_message(signal)
    return dbus.ObjectPath(path)


def load(mock, parameters):
    mock.picture_uri = parameters.get('uri', '')
    method = dbus.service.method(MAIN_IFACE, in_signature='sa{sv}', out_signature='o',
                                 sender_keyword='sender')(Screenshot)
    setattr(mock.__class__, 'Screenshot', method)
    mock.methods.setdefault(MAIN_IFACE, {})['Screenshot'] = ('sa{sv}', 'o', '', method)
