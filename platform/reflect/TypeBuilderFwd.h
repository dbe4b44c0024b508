#pragma once

namespace gh
{

/// Fills the field and operation table of class C (platform/reflect/TypeBuilder.h). A header that only
/// declares `static void describe(TypeBuilder<C>&)` needs no more than
/// these names.
template <typename C> class TypeBuilder;
struct TypeInfo;

} // namespace gh
