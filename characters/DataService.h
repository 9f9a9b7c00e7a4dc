#pragma once
// The character store: the one persistent owner of the save record. Other components reach
// the record through Instance(), change it in memory and then call WriteSaveData.
#include <memory>
#include <string>

#include "characters/SaveData.h"
#include "engine/Component.h"

namespace characters {

class DataService : public engine::Component {
public:
    DataService() = default;
    DataService(const DataService&) = delete;

    /// The one store of the current engine: an existing DataService component, or a new one
    /// on a new persistent object "DataService". Its creation reads
    /// GameSettings::SAVE_DATA_FILE_PATH, so the hub must have set the paths first.
    static DataService& Instance();

    /// The in-memory record (a new one if the store has none).
    characters::SaveData& SaveData();
    /// Replaces the record by the file's content, or by a new record without a file.
    void LoadSaveData(const std::string& dataSaveFilePath);
    /// Writes the whole record to the file atomically; false (with a log line) on failure.
    bool WriteSaveData(const std::string& dataSaveFilePath);

    /// A second store destroys itself here; the first survives scene loads and reads the file.
    void Awake() override;

private:
    std::unique_ptr<characters::SaveData> m_saveData;
};

}  // namespace characters
