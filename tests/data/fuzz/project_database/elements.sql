INSERT INTO Polygons (PID, Closed) VALUES (5, 1);
INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1, 5, 1, 0, 0), (2, 5, 2, 10, 0), (3, 5, 1, 1e308, -1e308);
INSERT INTO LinesinkStrings (PID, Label) VALUES (5, 'River');