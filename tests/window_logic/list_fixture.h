#pragma once

#include <initializer_list>
#include <string>

#include "destination_list.h"

// A destination list of the given net names, each with its files set.
inline kuravel::DestinationList ListOf(std::initializer_list<const char*> netNames) {
    kuravel::DestinationList list;
    int row = 0;
    for (const char* name : netNames) {
        ++row;
        list.setCell(kuravel::kNetName, row, name);
        list.setCell(kuravel::kDataFile, row, std::string(name) + ".KVD");
        list.setCell(kuravel::kOutDir, row, "/pad/");
        list.setCell(kuravel::kPadFile, row, std::string(name) + ".PAD");
        list.setCell(kuravel::kFormatName, row, "WTERM");
    }
    list.setDestCount(row);
    return list;
}
