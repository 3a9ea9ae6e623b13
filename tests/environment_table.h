#pragma once
// An environment written as a table in a test, for the code that reads one
// through a lookup.

#include <map>
#include <optional>
#include <string>

#include "platform/environment/environment.h"

namespace kubrano {

using EnvironmentTable = std::map<std::string, std::string>;

inline EnvironmentLookup LookupIn(EnvironmentTable table) {
    return [table = std::move(table)](const char* name) -> std::optional<std::string> {
        const auto found = table.find(name);
        if (found == table.end()) return std::nullopt;
        return found->second;
    };
}

}  // namespace kubrano
