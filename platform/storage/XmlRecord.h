#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gh
{

/// A plain record of named 32-bit integer fields as an XML document:
///
///     <?xml version="1.0" encoding="utf-16"?>
///     <Root xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
///       <field>value</field>
///     </Root>
///
/// Two spaces of indent, line feeds between lines, none after the last.
class XmlRecord
{
public:
    /// One field of a record to write.
    struct Field
    {
        std::string_view name;
        std::int32_t value = 0;
    };

    /// The document of a record with root element `root` and `fields` in order.
    [[nodiscard]] static std::string write(std::string_view root, std::span<const Field> fields);

    /// Reads a document whose root element must be `root` in no namespace. Child elements in no namespace
    /// are matched to `names` in any order (the last one wins); other elements and all attributes are
    /// ignored, as is the declared encoding. Each matched value must be a 32-bit decimal integer; character
    /// references (`&#49;`) read as their character. Declared entities are never expanded and nothing external
    /// is loaded. On failure returns nullopt and sets `error`.
    /// The result holds one value per name, nullopt where the element is missing.
    [[nodiscard]] static std::optional<std::vector<std::optional<std::int32_t>>>
    read(std::string_view document, std::string_view root, std::span<const std::string_view> names, std::string& error);
};

} // namespace gh
