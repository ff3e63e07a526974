#pragma once
// Content assets loaded by name: content/<folder>/<name>.json.
//
// A second root may hold files the build makes from the content (the art
// catalogue and its atlases): a file there takes the place of the content
// root's file of the same folder and name, so a build's output wins over
// the checked-in stand-in, and the game still runs on the content alone.
//
// Names come from content and, through sprite names, from ids in the
// profile, so they are checked against [A-Za-z0-9_.-]+ before they become
// paths: "../" can never leave the content root.
//
// Every instance is created and cached before its loader runs, so an asset
// that refers to itself or to one that refers back (an enemy that summons
// its own kind) resolves to the same shared instance. A failure is cached
// too, logged once, and the asset reads as null from then on. Assets are
// never unloaded while the process runs, so callers may keep plain pointers.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Json.h"

namespace Velmora::Ossward::Engine::Assets {

template <class T>
using Loader = std::function<bool(const Json::Value& document, T& into, std::string& error)>;

bool IsValidName(std::string_view name);
// A file below a content folder, as content names clips and images: valid
// names joined by single "/", so no absolute path, no empty, "." or ".."
// part, and nothing that could reach outside the folder.
bool IsValidRelativePath(std::string_view path);

// Sets the folder that holds content/<folder>/ trees and forgets every
// cached result (instances already handed out stay alive).
void SetContentRoot(std::filesystem::path root);
const std::filesystem::path& ContentRoot();

// The root of built files, searched before the content root; empty (the
// default) for none. Kept across SetContentRoot.
void SetGeneratedRoot(std::filesystem::path root);
const std::filesystem::path& GeneratedRoot();

// <root>/<folder>/<file> from the generated root when the file is there,
// else from the content root (whether or not it exists there). An absolute
// `file` is taken as it is.
std::filesystem::path Locate(std::string_view folder, const std::filesystem::path& file);

// Locate(folder, name + ".json"), or empty when the name is not valid.
std::filesystem::path PathFor(std::string_view folder, std::string_view name);

// Forgets cached results; instances already handed out stay alive.
void ClearCache();

namespace Detail {
struct TypeEntry {
  std::string folder;
  // Loads the document into a new instance held by `slot`.
  std::function<bool(const Json::Value&, void* instance, std::string& error)> load;
  std::function<std::shared_ptr<void>()> create;
};
void Register(std::type_index type, TypeEntry entry);
// Returns the cached or freshly loaded instance, or null.
void* Load(std::type_index type, std::string_view name);
}  // namespace Detail

template <class T>
void RegisterType(std::string folder, Loader<T> loader) {
  Detail::TypeEntry e;
  e.folder = std::move(folder);
  e.load = [loader = std::move(loader)](const Json::Value& doc, void* p, std::string& err) {
    return loader(doc, *static_cast<T*>(p), err);
  };
  e.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
  Detail::Register(std::type_index(typeid(T)), std::move(e));
}

template <class T>
const T* Load(std::string_view name) {
  return static_cast<const T*>(Detail::Load(std::type_index(typeid(T)), name));
}

}  // namespace Velmora::Ossward::Engine::Assets
