/*
 * Builds a table of the embedded files and finds their bytes by name. The list is included twice
 * under two meanings of one macro, first to declare the symbols and then to fill the table, so an
 * entry added there reaches both.
 */
#include "resources/resources.h"

#include <array>
#include <cstddef>

// Begin and end of every embedded file, defined by the generated assembler source.
#define ZENSORA_RESOURCE(name)                                       \
    extern "C" const std::uint8_t zensora_resource_##name##_begin[]; \
    extern "C" const std::uint8_t zensora_resource_##name##_end[];
#include "resources/embedded_resources.inc"
#undef ZENSORA_RESOURCE

namespace zensora {

namespace {

struct EmbeddedResource {
    std::string_view name;
    const std::uint8_t* begin;
    const std::uint8_t* end;
};

#define ZENSORA_RESOURCE(name) \
    EmbeddedResource{#name, zensora_resource_##name##_begin, zensora_resource_##name##_end},
constexpr std::array kResources{
#include "resources/embedded_resources.inc"
};
#undef ZENSORA_RESOURCE

}  // namespace

std::span<const std::uint8_t> FindResource(std::string_view name) {
    for (const EmbeddedResource& resource : kResources) {
        // The match is exact, including upper and lower case.
        if (resource.name == name) {
            // The end symbol lies one past the last byte, so the difference is the size. The span
            // points into the executable's own data and needs no freeing.
            return {resource.begin, static_cast<std::size_t>(resource.end - resource.begin)};
        }
    }
    return {};
}

}  // namespace zensora
