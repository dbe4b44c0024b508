#include "platform/storage/XmlRecord.h"

#include <charconv>
#include <pugixml.hpp>

namespace gh
{

namespace
{
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n";
constexpr std::string_view kNamespaces = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

// An element is in no namespace when it has no prefix and no default namespace is declared on it or on
// an ancestor up to the root.
bool inNoNamespace(const pugi::xml_node& element)
{
    if (std::string_view(element.name()).find(':') != std::string_view::npos)
        return false;
    for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent())
        if (pugi::xml_attribute ns = node.attribute("xmlns"))
            return *ns.value() == '\0';
    return true;
}

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text content of a field element (character data and CDATA); false when it holds an element.
bool fieldText(const pugi::xml_node& element, std::string& text)
{
    text.clear();
    for (pugi::xml_node child : element.children())
    {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            return false;
    }
    return true;
}

// A 32-bit decimal integer with an optional sign, XML white space allowed around it.
bool parseInt32(std::string_view text, std::int32_t& value)
{
    while (!text.empty() && isXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string quotedText(std::string_view text)
{
    constexpr size_t kShown = 40;
    std::string out = "\"";
    out += text.substr(0, kShown);
    if (text.size() > kShown)
        out += "…";
    return out + "\"";
}
} // namespace

std::string XmlRecord::write(std::string_view root, std::span<const Field> fields)
{
    std::string out;
    out.reserve(kDeclaration.size() + kNamespaces.size() + 2 * root.size() + 8 + fields.size() * 48);
    out += kDeclaration;
    out += '<';
    out += root;
    out += kNamespaces;
    out += ">\n";
    char digits[16];
    for (const Field& field : fields)
    {
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, field.value);
        out += "  <";
        out += field.name;
        out += '>';
        out.append(digits, end);
        out += "</";
        out += field.name;
        out += ">\n";
    }
    out += "</";
    out += root;
    out += '>';
    return out;
}

std::optional<std::vector<std::optional<std::int32_t>>> XmlRecord::read(std::string_view document,
                                                                        std::string_view root,
                                                                        std::span<const std::string_view> names,
                                                                        std::string& error)
{
    pugi::xml_document doc;
    // Character references and the five predefined entities are read; pugixml knows no other entity, so
    // a declared one stays as written and fails as a value. DOCTYPE declarations are skipped and never
    // applied; pugixml loads nothing external. The text is taken as UTF-8 whatever it declares.
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_escapes;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(document.data(), document.size(), kOptions, pugi::encoding_utf8);
    if (!parsed)
    {
        error = "the document is not well-formed XML (" + std::string(parsed.description()) + " at offset " +
                std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    const pugi::xml_node element = doc.document_element();
    if (!element || std::string_view(element.name()) != root || !inNoNamespace(element))
    {
        error = "the document's root is " + (element ? quotedText(element.name()) : std::string("missing")) + ", not " +
                std::string(root) + " in no namespace";
        return std::nullopt;
    }
    std::vector<std::optional<std::int32_t>> values(names.size());
    std::string text;
    for (pugi::xml_node child : element.children())
    {
        if (child.type() != pugi::node_element || !inNoNamespace(child))
            continue;
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (names[i] != child.name())
                continue;
            std::int32_t value = 0;
            if (!fieldText(child, text))
            {
                error = "field " + std::string(names[i]) + " holds an element, not a 32-bit decimal integer";
                return std::nullopt;
            }
            if (!parseInt32(text, value))
            {
                error =
                    "field " + std::string(names[i]) + " holds " + quotedText(text) + ", not a 32-bit decimal integer";
                return std::nullopt;
            }
            values[i] = value;
        }
    }
    return values;
}

} // namespace gh
