{"Version":"0.3.2","LevelIndex":0,"LevelCount":0,"ResourcesAmount":{"Coin":35,"Cow":2,"Pig":1,"Chicken":1,"Panda":1,"Fox":1}}
