UPDATE Model SET AQThickness = 0, ComputeMeters = 5, BasemapMeters = NULL;
DELETE FROM Model;