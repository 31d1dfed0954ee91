/*
 * Turns the XML text of a Tiled template into the JSON form a Tiled map uses for an object, and
 * lays a map object's own values over that. readTiledTemplate loads the file and passes its text
 * to parseTiledTemplate, which has XmlReader build an element tree and then converts the <object>
 * directly under <template>. Failure travels up as false or an empty optional, with a message that
 * the file-reading step prefixes with the template's name. mergeTiledTemplate does no parsing: it
 * takes two JSON objects and returns a new one.
 */
#include "platform/content/tiled_template.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/content_limits.h"

namespace pawline {

using nlohmann::json;

namespace {

// The part of XML Tiled's templates use: elements, attributes, text, comments and the declaration.
struct XmlElement {
    std::string tag;
    std::map<std::string, std::string> attributes;
    std::vector<XmlElement> children;
    std::string text;

    // Gives the first child with that tag, or null. The pointer refers into children, so it holds
    // only while this element lives and its children are not changed.
    const XmlElement* child(const std::string& name) const {
        for (auto& c : children)
            if (c.tag == name) return &c;
        return nullptr;
    }
    // The fallback stands in only for a missing attribute; one written as "" comes back empty.
    // Returning a copy keeps a temporary fallback valid for the caller.
    std::string attribute(const std::string& name, const std::string& fallback = {}) const {
        auto it = attributes.find(name);
        return it == attributes.end() ? fallback : it->second;
    }
};

// A recursive-descent reader with one cursor, pos_: each step starts at the cursor and leaves it
// just past what it consumed. pos_ never goes beyond s_.size(), which starts() relies on, since
// compare throws for a larger position.
class XmlReader {
public:
    explicit XmlReader(const std::string& text) : s_(text) {}

    std::optional<XmlElement> document(std::string& error) {
        skipMisc();
        XmlElement root;
        if (!element(root)) {
            error = error_.empty() ? "expected an XML element" : error_;
            return std::nullopt;
        }
        return root;
    }

private:
    bool fail(const std::string& message) {
        if (error_.empty()) {
            int line = 1;
            for (size_t i = 0; i < pos_ && i < s_.size(); ++i) line += s_[i] == '\n';
            error_ = "line " + std::to_string(line) + ": " + message;
        }
        return false;
    }
    bool starts(const char* text) const {
        return s_.compare(pos_, std::char_traits<char>::length(text), text) == 0;
    }
    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Declarations, comments and white space between elements.
    void skipMisc() {
        for (;;) {
            skipSpace();
            // "<!--" has to be tried before "<!": a comment matches both, and with ">" as its end
            // it would stop at the first '>' inside it. An unclosed construct moves the cursor to
            // the end of the text, where the caller then fails.
            const char* end = starts("<?") ? "?>" : starts("<!--") ? "-->" : starts("<!") ? ">" : nullptr;
            if (!end) return;
            const size_t close = s_.find(end, pos_);
            pos_ = close == std::string::npos ? s_.size() : close + std::char_traits<char>::length(end);
        }
    }
    std::string name() {
        const size_t begin = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' ||
                                    s_[pos_] == '-' || s_[pos_] == ':' || s_[pos_] == '.'))
            ++pos_;
        return s_.substr(begin, pos_ - begin);
    }
    static std::string unescape(const std::string& raw) {
        static const std::pair<const char*, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&#10;", '\n'}};
        std::string out;
        // One pass, so replaced text is not read again: "&amp;lt;" becomes "&lt;", not '<'. An '&'
        // that starts none of the listed entities is copied as it is.
        for (size_t i = 0; i < raw.size();) {
            bool matched = false;
            if (raw[i] == '&') {
                for (auto& [entity, c] : entities) {
                    if (raw.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                        out += c;
                        i += std::char_traits<char>::length(entity);
                        matched = true;
                        break;
                    }
                }
            }
            if (!matched) out += raw[i++];
        }
        return out;
    }
    bool element(XmlElement& out, int depth = 1) {
        // Read by recursion: a file nesting without end must not run the stack out.
        if (depth > contentLimits::maxJsonDepth)
            return fail("elements nest more than " + std::to_string(contentLimits::maxJsonDepth) + " deep");
        if (pos_ >= s_.size() || s_[pos_] != '<') return fail("expected '<'");
        ++pos_;
        out.tag = name();
        if (out.tag.empty()) return fail("expected an element name");
        for (;;) {
            skipSpace();
            if (starts("/>")) {
                pos_ += 2;
                return true;
            }
            if (starts(">")) {
                ++pos_;
                break;
            }
            const std::string key = name();
            skipSpace();
            if (key.empty() || pos_ >= s_.size() || s_[pos_] != '=') return fail("expected an attribute");
            ++pos_;
            skipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\''))
                return fail("expected a quoted value");
            const char quote = s_[pos_++];
            // The value runs to the same kind of quote that opened it, so it may hold the other
            // kind, and '>' as well.
            const size_t close = s_.find(quote, pos_);
            if (close == std::string::npos) return fail("an attribute value is not closed");
            out.attributes[key] = unescape(s_.substr(pos_, close - pos_));
            pos_ = close + 1;
        }
        for (;;) {
            const size_t next = s_.find('<', pos_);
            if (next == std::string::npos) return fail("element <" + out.tag + "> is not closed");
            // Text is gathered piece by piece around children and comments: "a<!-- x -->b" gives
            // "ab".
            out.text += unescape(s_.substr(pos_, next - pos_));
            pos_ = next;
            // Comments are taken out before the child case, because element() would fail on '!'
            // where it expects a name.
            if (starts("<!--")) {
                skipMisc();
                continue;
            }
            if (starts("</")) {
                pos_ += 2;
                if (name() != out.tag) return fail("element <" + out.tag + "> is closed by another");
                skipSpace();
                if (!starts(">")) return fail("expected '>'");
                ++pos_;
                return true;
            }
            XmlElement child;
            if (!element(child, depth + 1)) return false;
            out.children.push_back(std::move(child));
        }
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& s_;
    size_t pos_ = 0;
    std::string error_;
};

// Accepts text only if strtod consumes it to the last character and the result is finite: "12px",
// "nan" and "1e999" are refused. out may be written even when the answer is false.
bool toNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// <properties> in the JSON form: [{"name", "type", "value"}], class members as an object.
bool propertiesOf(const XmlElement& element, json& out, std::string& error) {
    out = json::array();
    for (auto& p : element.children) {
        if (p.tag != "property") continue;
        const std::string name = p.attribute("name");
        const std::string type = p.attribute("type", "string");
        // A value attribute wins even when empty; without one the element's text is used, which is
        // where Tiled puts strings of several lines.
        const std::string text = p.attributes.count("value") ? p.attribute("value") : p.text;
        json value;
        double number = 0;
        if (type == "int" || type == "object") {
            if (!toNumber(text.empty() ? "0" : text, number)) {
                error = "property '" + name + "': expected a whole number";
                return false;
            }
            value = static_cast<long long>(number);
        } else if (type == "float") {
            if (!toNumber(text, number)) {
                error = "property '" + name + "': expected a number";
                return false;
            }
            value = number;
        } else if (type == "bool") {
            value = text == "true";
        } else if (type == "class") {
            // Members are read as a property list and then folded into name and value, dropping
            // their types: a float "mass" of 2 becomes {"mass": 2.0}. The recursion cannot go
            // deeper than the element tree, whose depth XmlReader limits.
            json members = json::object();
            if (const XmlElement* inner = p.child("properties")) {
                json list;
                if (!propertiesOf(*inner, list, error)) return false;
                for (auto& m : list) members[m["name"].get<std::string>()] = m["value"];
            }
            value = std::move(members);
        } else {
            value = text;
        }
        json property = {{"name", name}, {"type", type}, {"value", std::move(value)}};
        if (p.attributes.count("propertytype")) property["propertytype"] = p.attribute("propertytype");
        out.push_back(std::move(property));
    }
    return true;
}

}  // namespace

std::optional<json> parseTiledTemplate(const std::string& text, std::string& error) {
    XmlReader reader(text);
    auto root = reader.document(error);
    if (!root) return std::nullopt;
    const XmlElement* object = root->tag == "template" ? root->child("object") : nullptr;
    if (!object) {
        error = "expected <template> with an <object>";
        return std::nullopt;
    }
    json out = json::object();
    // Any attribute outside the first two branches must be a number, so a new textual one has to
    // be added there or templates carrying it are refused.
    for (auto& [key, value] : object->attributes) {
        double number = 0;
        if (key == "name" || key == "type" || key == "class") {
            out[key] = value;
        } else if (key == "visible") {
            out[key] = value != "0";
        } else if (toNumber(value, number)) {
            // Tiled keeps flip flags in the top bits of a gid, so 2147483649 is tile 1 flipped
            // horizontally. That overflows a 32-bit int, but both double and long long hold it
            // exactly.
            out[key] = key == "gid" || key == "id" ? json(static_cast<long long>(number)) : json(number);
        } else {
            error = "object: attribute '" + key + "' is not a number";
            return std::nullopt;
        }
    }
    for (auto& child : object->children) {
        if (child.tag == "properties") {
            json properties;
            if (!propertiesOf(child, properties, error)) return std::nullopt;
            out["properties"] = std::move(properties);
        } else if (child.tag == "point" || child.tag == "ellipse") {
            out[child.tag] = true;
        } else if (child.tag == "polygon" || child.tag == "polyline") {
            json points = json::array();
            // Splits at white space, then at the first comma: "0,0 32,-16" gives {x 0, y 0} and {x
            // 32, y -16}. "1,2,3" fails because "2,3" is not a number.
            std::istringstream pairs(child.attribute("points"));
            std::string pair;
            while (pairs >> pair) {
                const size_t comma = pair.find(',');
                double x = 0, y = 0;
                if (comma == std::string::npos || !toNumber(pair.substr(0, comma), x) ||
                    !toNumber(pair.substr(comma + 1), y)) {
                    error = child.tag + ": expected points \"x,y x,y ...\"";
                    return std::nullopt;
                }
                points.push_back({{"x", x}, {"y", y}});
            }
            out[child.tag] = std::move(points);
        }
    }
    return out;
}

std::optional<json> readTiledTemplate(const std::filesystem::path& file, const std::string& shown,
                                      std::string& error) {
    auto text = readTextFile(file, "the template " + shown, contentLimits::maxFileBytes, error);
    if (!text) return std::nullopt;
    std::string why;
    auto object = parseTiledTemplate(*text, why);
    if (!object) error = "the template " + shown + ": " + why;
    return object;
}

// The instance wins key by key: a template of width 32, height 32 under an instance of x 100,
// width 64 gives x 100, width 64, height 32. "template" is not copied from the instance, and
// "properties" is left for the merge by name below, since copying it would lose the template's
// own.
json mergeTiledTemplate(const json& instance, const json& templateObject) {
    json out = templateObject;
    for (auto& [key, value] : instance.items()) {
        if (key != "properties" && key != "template") out[key] = value;
    }
    // A shape the instance gives replaces the template's: one kind of shape per object.
    if (instance.contains("polygon") || instance.contains("polyline") || instance.contains("ellipse") ||
        instance.contains("point")) {
        // gid is in the list too, so an instance that brings its own shape also drops the
        // template's picture unless it names a gid itself.
        for (const char* kind : {"polygon", "polyline", "ellipse", "point", "gid"})
            if (!instance.contains(kind)) out.erase(kind);
    }
    // Properties merge by name. A match is replaced whole, type and value, in the template's
    // position; new names go to the end. Template mass 1, tag "dog" with instance mass 5, layer
    // "x" gives mass 5, tag "dog", layer "x".
    json properties = templateObject.value("properties", json::array());
    for (auto& p : instance.value("properties", json::array())) {
        bool replaced = false;
        for (auto& q : properties) {
            if (q.value("name", std::string()) == p.value("name", std::string())) {
                q = p;
                replaced = true;
            }
        }
        if (!replaced) properties.push_back(p);
    }
    if (!properties.empty()) out["properties"] = std::move(properties);
    return out;
}

}  // namespace pawline
