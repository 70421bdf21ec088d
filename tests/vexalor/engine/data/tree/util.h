#pragma once
namespace geo {
namespace detail {
int Clamp(int value, int low, int high);
}
}
