/*
 * Finds the keyboard model and its first layout by asking three sources in turn: the X server's
 * root window property, systemd-localed over the system D-Bus, then /etc/default/keyboard. The
 * first source that names a model wins, and its names are kept whole, layout included. The parsers
 * are public, so each source's text format can be checked without the source itself.
 */
#include "platform/system/keyboardconfig.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/system/sysfiles.h"

namespace {

// Layouts come as a list, "jp,us": the first is the one in use.
std::string FirstLayout(std::string_view layouts) {
    // Without a comma, find gives npos and substr keeps the whole list; an empty list stays empty.
    return std::string(layouts.substr(0, layouts.find(',')));
}

// The _XKB_RULES_NAMES property of the root window; empty without an X server.
std::string ReadRulesNames() {
    // Before a QGuiApplication exists, or off X11, there is no connection and the result is empty.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return {};
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 0)
        return {};
    static constexpr char name[] = "_XKB_RULES_NAMES";
    // Passing 1 as only_if_exists means a server with no such atom answers NONE rather than
    // creating one.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    // Reads from offset 0 at most 1024 four-byte units, 4096 bytes, without deleting the property.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screens.data->root, atom->atom,
                                                XCB_ATOM_STRING, 0, 1024),
                               nullptr),
        &std::free);
    // Format 8 means the value is plain bytes; any other format is not the text expected here.
    if (!property || property->format != 8)
        return {};
    const auto* value = static_cast<const char*>(xcb_get_property_value(property.get()));
    const int length = xcb_get_property_value_length(property.get());
    return length > 0 ? std::string(value, static_cast<size_t>(length)) : std::string();
}

TKeyboardNames ReadX11Keyboard() {
    TKeyboardNames names;
    ParseRulesNames(ReadRulesNames(), names.model, names.layout);
    return names;
}

// systemd-localed's X11Model and X11Layout; a second at most, as the service
// may first have to be started.
TKeyboardNames ReadLocaledKeyboard() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {};
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.locale1", "/org/freedesktop/locale1",
                                       "org.freedesktop.DBus.Properties", "GetAll");
    call << QStringLiteral("org.freedesktop.locale1");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    // A timeout, an error reply or an empty answer gives empty names, so the next source is asked.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const auto properties = qdbus_cast<QVariantMap>(reply.arguments().first());
    return {properties.value("X11Model").toString().toStdString(),
            FirstLayout(properties.value("X11Layout").toString().toStdString())};
}

} // namespace

TKeyboardNames ReadKeyboardNames() {
    return FirstNamedKeyboard({ReadX11Keyboard, ReadLocaledKeyboard,
                               [] { return ReadKeyboardDefaults("/etc/default/keyboard"); }});
}

TKeyboardNames FirstNamedKeyboard(std::initializer_list<std::function<TKeyboardNames()>> sources) {
    for (const auto& source : sources) {
        TKeyboardNames names = source();
        // A source that names a layout but no model is passed over, its layout included.
        if (!names.model.empty())
            return names;
    }
    return {};
}

// The property holds NUL-separated fields: "evdev\0pc105\0jp,us\0" gives model "pc105" and layout
// "jp". Missing trailing fields come out empty.
void ParseRulesNames(std::string_view property, std::string& model, std::string& layout) {
    std::array<std::string_view, 3> fields; // rules, model, layouts
    for (std::string_view& field : fields) {
        const size_t end = property.find('\0');
        field = property.substr(0, end);
        property = end == std::string_view::npos ? std::string_view() : property.substr(end + 1);
    }
    model = fields[1];
    layout = FirstLayout(fields[2]);
}

TKeyboardNames ParseKeyboardDefaults(std::string_view text) {
    // A variable that is not assigned gives an empty name.
    return {AssignedValue(text, "XKBMODEL").value_or(""),
            FirstLayout(AssignedValue(text, "XKBLAYOUT").value_or(""))};
}

TKeyboardNames ReadKeyboardDefaults(const char* path) {
    const std::optional<std::string> text = ReadText(path);
    // An unreadable file gives empty names, so the keyboard stays unnamed.
    return text ? ParseKeyboardDefaults(*text) : TKeyboardNames{};
}
