#pragma once

#include <QString>

namespace lumagrid {

/// The files and folders that the program writes under a temporary name outside its data folder, noted in a record
/// that outlives a kill, so that the next start removes what a kill left of them. The record is outside input: what
/// it lists is removed only when it has the program's own temporary naming, and inside such a folder only the files of
/// that naming go. Everything here may be called from any thread; a record that cannot be written costs no export.
namespace Leftovers {

/// Removes what the record at `path` lists, and keeps the record there from now on. Only the process that holds the
/// data folder may call it.
void keepRecordIn(const QString& path);

/// A fresh hidden name, such as ".lumagrid-1B4E28BA-2FA1-11D2-883F-0016D3CCA427.pdf"; `suffix` is empty or begins
/// with a dot.
QString temporaryName(const QString& suffix = {});
/// Whether `name` is one that `temporaryName` makes.
bool isTemporaryName(const QString& name);
/// The name of the `index`th file inside a temporary folder, such as "0003.png".
QString temporaryPartName(qsizetype index, const QString& extension);

/// Lists `path`, of a temporary name, in the record until `forget`.
void note(const QString& path);
void forget(const QString& path);

/// Removes `path` as a leftover would be: a file of a temporary name, or such a folder with the parts and the files of
/// a temporary name in it. Anything else stays.
void remove(const QString& path);

} // namespace Leftovers

} // namespace lumagrid
