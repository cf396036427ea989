#pragma once
// Pipeline state objects. Back-ends derive them and keep their native object inside; the
// device layer only holds and passes them.

namespace vyre::graphics {

class blend_state {
public:
    virtual ~blend_state() = default;
};

class rasterizer_state {
public:
    virtual ~rasterizer_state() = default;
};

class depth_stencil_state {
public:
    virtual ~depth_stencil_state() = default;
};

class input_layout {
public:
    virtual ~input_layout() = default;
};

} // namespace vyre::graphics
