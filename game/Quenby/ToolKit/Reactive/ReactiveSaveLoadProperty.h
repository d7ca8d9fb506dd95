#pragma once
#include "game/Quenby/ToolKit/Reactive/ISaver.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveProperty.h"

#include <string>

namespace Quenby::ToolKit {

// A property loaded from a saver at construction; with auto-save, every assignment is
// written and saved before any observer hears of it. The saver must outlive the property.
template <typename TProperty>
class ReactiveSaveLoadProperty : public ReactiveProperty<TProperty> {
public:
    ReactiveSaveLoadProperty(ISaver& saver, std::string key, TProperty defaultValue, bool autoSaveOnChange)
        : _saver(saver), _key(std::move(key)), _autoSaveOnChange(autoSaveOnChange) {
        TProperty loaded = _saver.Deserialize<TProperty>(_key, std::move(defaultValue));
        this->Setup(loaded, loaded);
    }

    void Save(bool saveSaver) {
        _saver.Serialize<TProperty>(this->Value(), _key);
        if (saveSaver) _saver.Save();
    }

protected:
    void OnSet() override {
        ReactiveProperty<TProperty>::OnSet();
        if (_autoSaveOnChange) Save(true);
    }

private:
    ISaver& _saver;
    std::string _key;
    bool _autoSaveOnChange;
};

}  // namespace Quenby::ToolKit
