#pragma once
#include "engine/templates/Template.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Pool {

// What a pool clones and how many clones it makes at start. The template's root holds
// a RespawnableBehaviour.
class PoolConfig {
public:
    PoolConfig(std::shared_ptr<const Engine::Template> poolTemplate, int size)
        : _template(std::move(poolTemplate)), _size(size) {}

    const std::shared_ptr<const Engine::Template>& Template() const { return _template; }
    int Size() const { return _size; }

private:
    std::shared_ptr<const Engine::Template> _template;
    int _size;
};

}  // namespace Scripts::Infrastructure::Services::Pool
